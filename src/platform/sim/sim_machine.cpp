#include "platform/sim/sim_machine.h"

#include "platform/uart_registers.h"

namespace lg {

SimMachine::SimMachine(const MachineConfig& config, VirtualScheduler& scheduler, Profile& profile,
                       Transcript& transcript, std::string windowsDir, std::string programDir)
    : config_(config),
      bios_(config),
      driver_(config, bus_, scheduler, profile),
      second_(scheduler, driver_),
      clock_(scheduler, config.start, config.tickBase),
      system_(config, std::move(windowsDir), std::move(programDir)),
      hardware_(bus_, bios_, config.dos),
      sound_(transcript),
      shell_(transcript) {
    for (int i = 0; i < kComPortCount; ++i) {
        const ComPortConfig& port = config_.com[i];
        if (port.type == UartType::None) continue;
        auto uart = std::make_unique<Uart>(port.type, scheduler);
        // A port whose addresses are taken already stays off the bus.
        if (!bus_.map(port.base, uart::kRegisterCount, *uart)) continue;
        uart->setInterruptHandler([this, i] { driver_.serviceInterrupt(i); });
        driver_.attachUart(i, uart.get());
        cables_[i] = std::make_unique<SerialCable>(*uart);
        uarts_[i] = std::move(uart);
    }
    if (SerialCable* modemCable = cable(config_.modemPort)) {
        modem_ = std::make_unique<SimModem>(scheduler);
        modemCable->attach(modem_.get());
    }
    for (int i = 0; i < kLptPortCount; ++i) {
        const LptPortConfig& port = config_.lpt[i];
        if (!port.present) continue;
        auto lpt = std::make_unique<ParallelPort>();
        if (bus_.map(port.base, kLptRegisterCount, *lpt)) lpts_[i] = std::move(lpt);
    }
}

SimMachine::~SimMachine() = default;

Uart* SimMachine::uart(int comPort) {
    if (!IsComPortNumber(comPort)) return nullptr;
    return uarts_[comPort - 1].get();
}

SerialCable* SimMachine::cable(int comPort) {
    if (!IsComPortNumber(comPort)) return nullptr;
    return cables_[comPort - 1].get();
}

ParallelPort* SimMachine::lpt(int lptPort) {
    if (lptPort < 1 || lptPort > kLptPortCount) return nullptr;
    return lpts_[lptPort - 1].get();
}

SimModem* SimMachine::modemOn(int comPort) {
    return modem_ && comPort == config_.modemPort ? modem_.get() : nullptr;
}

void SimMachine::setLine(int comPort, StatusLine line, LineDrive drive) {
    SerialCable* target = cable(comPort);
    if (!target) return;
    std::optional<bool> level;
    if (drive != LineDrive::Auto) level = drive == LineDrive::On;
    target->setOverride(line, level);
}

void SimMachine::setLptRegister(int lptPort, LptRegister reg, std::uint8_t value) {
    if (ParallelPort* port = lpt(lptPort)) port->setFromCable(reg, value);
}

void SimMachine::receive(int comPort, std::string_view bytes) {
    if (SimModem* modem = modemOn(comPort)) {
        modem->receiveFromRemote(bytes);
    } else if (SerialCable* target = cable(comPort)) {
        target->deliver(bytes);
    }
}

void SimMachine::ring(int comPort, int count) {
    if (SimModem* modem = modemOn(comPort)) modem->ring(count);
}

void SimMachine::hangup(int comPort) {
    if (SimModem* modem = modemOn(comPort)) modem->remoteHangup();
}

}  // namespace lg
