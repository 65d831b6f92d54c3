// Port input and output, the BIOS data area and the DOS version on the Linux host machine.
//
// By default every register access goes to the register view: an address at a COM port's base
// reads the tty behind it (modem status and control from its lines, the chip-detection
// registers as the kernel's detected UART type answers them; writes stay in the view), an
// address at an LPT base reads the parallel port through ppdev, and any other address reads
// 0xFF as an empty bus does. A COM port's base is the one the kernel reports for its device;
// devices without one (USB adapters, ptys) answer at the port's standard base.
//
// With directIo (the user's --direct-io) and permission to the legacy I/O range (root,
// ioperm), accesses go to the real ports instead.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/hardware.h"
#include "platform/host/host_ports.h"
#include "platform/host/tty/direct_port_io.h"
#include "platform/host/tty/uart_register_view.h"

namespace lg {

class HostCommDriver;

struct HostHardwareOptions {
    bool directIo = false;
};

class HostHardware : public Hardware {
  public:
    HostHardware(HostCommDriver& driver, HostHardwareOptions options = {});
    HostHardware(host::HostPorts& ports, HostHardwareOptions options = {});

    std::uint8_t inp(std::uint16_t port) override;
    void outp(std::uint16_t port, std::uint8_t value) override;
    // 0x00-0x06: COM1-COM4 bases, 0x08-0x0C: LPT1-LPT3 bases (0 where the kernel found no
    // port), 0x10: the equipment word with the serial count in bits 9-11 and the parallel
    // count in bits 14-15; 0 elsewhere.
    std::uint16_t BiosDataWord(std::uint16_t offset) override;
    DosVersion GetDosVersion() override;

  private:
    struct Decoded {
        host::PortId port;
        int offset = 0;
    };
    std::optional<Decoded> decode(std::uint16_t address);
    // The address map is built again only when what it is made of changed (checked on every
    // register access, so kept in line).
    void refreshAddressMap() {
        if (!mapBuilt_ || ports_.watchesOpened() != mapWatches_ ||
            ports_.mapGeneration() != mapGeneration_) {
            buildAddressMap(false);
        } else if (ports_.portTableEpoch() != mapEpoch_) {
            buildAddressMap(true);
        }
    }
    // onTheSlowClock: only the slow clock's time has come; the devices are those of the last
    // build, so a port the kernel knew nothing of then is not asked again.
    void buildAddressMap(bool onTheSlowClock);
    std::uint8_t readSerial(host::PortId port, int offset);
    std::uint8_t readParallel(host::PortId port, int offset);
    bool claimedByAnother(host::WatchedDevice& device);
    std::uint16_t biosBase(host::PortId port);

    struct Range {
        std::uint32_t base = 0;
        int size = 0;
        host::PortId port;
    };

    host::HostPorts& ports_;
    bool directIo_;
    host::DirectPortIo direct_;
    std::vector<Range> ranges_;
    bool mapBuilt_ = false;
    std::uint32_t mapEpoch_ = 0;
    std::uint32_t mapWatches_ = 0;
    std::uint32_t mapGeneration_ = 0;  // of the ports' device map when the ranges were built
    std::array<host::UartRegisterView, kComPortCount> uarts_{};
    // Data, status and control of each parallel port as last read.
    std::array<std::array<std::uint8_t, 3>, kLptPortCount> parallelLast_{};
    std::array<bool, kPortCount> kernelKnew_{};  // at the last build, by PortIndex
};

}  // namespace lg
