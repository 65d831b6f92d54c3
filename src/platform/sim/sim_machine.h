// The emulated PC as one object: its devices (UARTs with their cables, the modem, parallel
// ports, the BIOS data area) on one I/O bus, the comm driver over them, the second program, and
// the platform services the program uses (comm driver, hardware, clock, system, sound, shell,
// files).
// The scenario actions that concern the machine are its methods; ports are numbered from 1.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/comm_api.h"
#include "platform/core/scheduler.h"
#include "platform/core/transcribed_sound.h"
#include "platform/core/transcript.h"
#include "platform/posix/disk_files.h"
#include "platform/profile.h"
#include "platform/scenario/machine_config.h"
#include "platform/scenario/scenario_machine.h"
#include "platform/sim/bios_data_area.h"
#include "platform/sim/comm_driver.h"
#include "platform/sim/io_bus.h"
#include "platform/sim/modem.h"
#include "platform/sim/parallel_port.h"
#include "platform/sim/second_program.h"
#include "platform/sim/serial_cable.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_hardware.h"
#include "platform/sim/sim_shell.h"
#include "platform/sim/sim_system.h"
#include "platform/sim/uart.h"

namespace lg {

class SimMachine : public ScenarioMachine {
  public:
    using MessagePoster = SimCommDriver::MessagePoster;

    SimMachine(const MachineConfig& config, VirtualScheduler& scheduler, Profile& profile,
               Transcript& transcript, std::string windowsDir, std::string programDir);
    ~SimMachine();
    SimMachine(const SimMachine&) = delete;
    SimMachine& operator=(const SimMachine&) = delete;

    CommDriver& comm() { return driver_; }
    Hardware& hardware() { return hardware_; }
    Clock& clock() { return clock_; }
    System& system() { return system_; }
    TranscribedSound& sound() { return sound_; }
    Shell& shell() { return shell_; }
    Files& files() { return files_; }

    // Where WM_COMMNOTIFY goes.
    void setMessagePoster(MessagePoster poster) { driver_.setMessagePoster(std::move(poster)); }
    // The comm API (over comm()) that the second program calls through.
    void attachCommApi(CommApi& api) { second_.attachCommApi(api); }

    // Scenario actions. An action on a port the machine does not have does nothing.
    void setLine(int comPort, StatusLine line, LineDrive drive) override;
    void setLptRegister(int lptPort, LptRegister reg, std::uint8_t value) override;
    // Bytes from the line: through the modem (in data mode) on the modem's port, straight into
    // the UART on any other.
    void receive(int comPort, std::string_view bytes) override;
    void ring(int comPort, int count) override;
    void hangup(int comPort) override;
    void programOpen(int comPort) override { second_.open(comPort); }
    void programWrite(std::string_view text) override { second_.write(text); }
    void programClose() override { second_.close(); }

    // The parts, for tests and the platform's own wiring; nullptr where the machine has none.
    const MachineConfig& config() const { return config_; }
    Uart* uart(int comPort);
    ParallelPort* lpt(int lptPort);
    SimModem* modemOn(int comPort);
    SimModem* modem() { return modem_.get(); }
    SimCommDriver& driver() { return driver_; }
    SecondProgram& secondProgram() { return second_; }
    SimClock& simClock() { return clock_; }

  private:
    SerialCable* cable(int comPort);

    MachineConfig config_;
    IoBus bus_;
    BiosDataArea bios_;
    SimCommDriver driver_;
    std::array<std::unique_ptr<Uart>, kComPortCount> uarts_;
    std::unique_ptr<SimModem> modem_;
    // After the UARTs and the modem, so that the cables go first.
    std::array<std::unique_ptr<SerialCable>, kComPortCount> cables_;
    std::array<std::unique_ptr<ParallelPort>, kLptPortCount> lpts_;
    SecondProgram second_;
    SimClock clock_;
    SimSystem system_;
    SimHardware hardware_;
    TranscribedSound sound_;
    SimShell shell_;
    DiskFiles files_;
};

}  // namespace lg
