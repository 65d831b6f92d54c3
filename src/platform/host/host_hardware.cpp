#include "platform/host/host_hardware.h"

#include "platform/host/devices/kernel_ports.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/network/network_comm.h"
#include "platform/host/system/kernel_release.h"
#include "platform/uart_registers.h"

namespace lg {

using host::PortId;
using host::PortKind;

namespace {
constexpr int kParallelSpan = 3;

constexpr std::array<host::ParallelRegister, kParallelSpan> kParallelRegisters{
    host::ParallelRegister::Data, host::ParallelRegister::Status, host::ParallelRegister::Control};
}  // namespace

HostHardware::HostHardware(HostCommDriver& driver, HostHardwareOptions options)
    : HostHardware(driver.ports(), options) {}

HostHardware::HostHardware(host::HostPorts& ports, HostHardwareOptions options)
    : ports_(ports), directIo_(options.directIo) {}

// The kernel's port table changes with the devices: the map is built again when a watch was
// opened afresh (a device that came back may be another one) or a port moved to another
// device, and otherwise on the slow clock of the ports' maintenance, for what setserial may
// have changed of the ports the kernel knows.
void HostHardware::buildAddressMap(bool onTheSlowClock) {
    mapBuilt_ = true;
    mapEpoch_ = ports_.portTableEpoch();
    mapWatches_ = ports_.watchesOpened();
    mapGeneration_ = ports_.mapGeneration();
    ranges_.clear();
    auto taken = [&](std::uint32_t base) {
        for (const Range& r : ranges_) {
            if (r.base == base) return true;
        }
        return false;
    };
    auto kernelPort = [&](PortId port) {
        bool& knew = kernelKnew_[static_cast<std::size_t>(host::PortIndex(port))];
        if (onTheSlowClock && !knew) return host::KernelPort{};
        host::KernelPort kernel = ports_.kernelPort(port, false);
        knew = kernel.known;
        return kernel;
    };
    std::vector<PortId> withoutBase;
    for (int n = 1; n <= kComPortCount; ++n) {
        PortId port{PortKind::Serial, n};
        host::KernelPort kernel = kernelPort(port);
        uarts_[n - 1].setKind(kernel.known && !kernel.usb
                                  ? host::UartKindOfKernelType(kernel.type, kernel.fromSysfs)
                                  : host::UartKind::Unidentified);
        if (kernel.known && kernel.base != 0 && !taken(kernel.base)) {
            ranges_.push_back({kernel.base, uart::kRegisterCount, port});
        } else {
            withoutBase.push_back(port);
        }
    }
    for (PortId port : withoutBase) {
        std::uint16_t base = ports_.map().standardBase(port);
        if (!taken(base)) ranges_.push_back({base, uart::kRegisterCount, port});
    }
    // The monitor reads a COM port at the port's standard base (COM3Base and COM4Base move
    // those of COM3 and COM4), wherever the kernel found its UART: COM1 on ttyS1 (0x2F8) answers
    // at 0x3F8 too, unless another port's device is there.
    for (int n = 1; n <= kComPortCount; ++n) {
        PortId port{PortKind::Serial, n};
        std::uint16_t base = ports_.map().standardBase(port);
        if (!taken(base)) ranges_.push_back({base, uart::kRegisterCount, port});
    }
    for (int n = 1; n <= kLptPortCount; ++n) {
        PortId port{PortKind::Parallel, n};
        host::KernelPort kernel = kernelPort(port);
        if (kernel.known && kernel.base != 0 && !taken(kernel.base))
            ranges_.push_back({kernel.base, kParallelSpan, port});
    }
}

std::optional<HostHardware::Decoded> HostHardware::decode(std::uint16_t address) {
    refreshAddressMap();
    for (const Range& r : ranges_) {
        if (address >= r.base && address < r.base + static_cast<std::uint32_t>(r.size))
            return Decoded{r.port, static_cast<int>(address - r.base)};
    }
    return std::nullopt;
}

std::uint8_t HostHardware::readSerial(PortId port, int offset) {
    host::UartRegisterView& view = uarts_[port.number - 1];
    std::optional<int> lines;
    bool needsLines =
        view.kind() != host::UartKind::Absent && (offset == uart::kMcr || offset == uart::kMsr);
    if (needsLines && ports_.onNetwork(port)) {
        host::rfc2217::NetworkPort* network = ports_.networkPort(port);
        if (network) lines = host::NetworkLines(*network);
    } else if (needsLines) {
        lines = ports_.device(port).readLines();
    }
    return view.read(offset, lines);
}

// The claim would wait while another driver or program has the port claimed (a print job, a
// programmer that keeps it), and the loop with it: the registers then keep the values last read.
bool HostHardware::claimedByAnother(host::WatchedDevice& device) {
    const std::string active = ports_.roots().proc + "/sys/dev/parport/" +
                               host::KernelDeviceName(device.path()) + "/devices/active";
    const std::optional<std::string> text = ports_.io().readTextFile(active);
    return text && text->rfind("none", 0) != 0 && !text->empty();
}

std::uint8_t HostHardware::readParallel(PortId port, int offset) {
    host::WatchedDevice& device = ports_.device(port);
    int fd = device.queryFd();
    if (fd < 0) return 0;
    std::uint8_t& last = parallelLast_[port.number - 1][offset];
    if (claimedByAnother(device)) return last;
    host::TtyIo& io = ports_.io();
    int r = io.ppclaim(fd);
    if (r < 0) {
        device.reportFailure(r);
        return 0;
    }
    std::uint8_t value = 0;
    r = io.ppread(fd, kParallelRegisters[offset], value);
    io.pprelease(fd);
    if (r < 0) {
        device.reportFailure(r);
        return 0;
    }
    last = value;
    return value;
}

std::uint8_t HostHardware::inp(std::uint16_t address) {
    if (directIo_) {
        if (direct_.permitted(address)) return direct_.in(address);
        ports_.notes().once(
            "direct port I/O is not permitted (it needs root); "
            "reading the ports through their devices instead");
    }
    auto decoded = decode(address);
    if (!decoded) return 0xFF;
    return decoded->port.kind == PortKind::Serial ? readSerial(decoded->port, decoded->offset)
                                                  : readParallel(decoded->port, decoded->offset);
}

void HostHardware::outp(std::uint16_t address, std::uint8_t value) {
    if (directIo_ && direct_.permitted(address)) {
        direct_.out(address, value);
        return;
    }
    auto decoded = decode(address);
    if (decoded && decoded->port.kind == PortKind::Serial)
        uarts_[decoded->port.number - 1].write(decoded->offset, value);
}

std::uint16_t HostHardware::biosBase(PortId port) {
    host::KernelPort kernel = ports_.kernelPort(port, false);
    if (!kernel.known) return 0;
    // No UART found there, or a USB adapter or modem, which has none.
    if (port.kind == PortKind::Serial && (kernel.type == 0 || kernel.usb)) return 0;
    return static_cast<std::uint16_t>(kernel.base & 0xFFFF);
}

std::uint16_t HostHardware::BiosDataWord(std::uint16_t offset) {
    // The port whose entry of a base address table is at offset: 1 for the first.
    auto entry = [offset](std::uint16_t table, int count) -> std::optional<int> {
        const int distance = offset - table;
        if (distance < 0 || distance % 2 != 0 || distance / 2 >= count) return std::nullopt;
        return distance / 2 + 1;
    };
    if (auto com = entry(kBiosComTable, kComPortCount))
        return biosBase(PortId{PortKind::Serial, *com});
    if (auto lpt = entry(kBiosLptTable, kLptPortCount))
        return biosBase(PortId{PortKind::Parallel, *lpt});
    if (offset == kBiosEquipmentWord) {
        std::uint16_t serial = 0;
        std::uint16_t parallel = 0;
        for (int n = 1; n <= kComPortCount; ++n)
            if (biosBase(PortId{PortKind::Serial, n}) != 0) ++serial;
        for (int n = 1; n <= kLptPortCount; ++n)
            if (biosBase(PortId{PortKind::Parallel, n}) != 0) ++parallel;
        return static_cast<std::uint16_t>((parallel << kEquipmentParallelShift) |
                                          (serial << kEquipmentSerialShift));
    }
    return 0;
}

DosVersion HostHardware::GetDosVersion() {
    return host::ParseKernelRelease(host::ReadKernelRelease(ports_.roots()));
}

}  // namespace lg
