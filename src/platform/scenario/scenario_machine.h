// The machine that a scenario's machine actions drive (line, lpt, receive, ring, hangup and
// the second program's actions): the emulated PC. The host has none, and such a scenario does
// not run there (CheckScenarioForHost). Ports are numbered from 1; an action on a port the
// machine does not have does nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/scenario/machine_config.h"

namespace lg {

class ScenarioMachine {
  public:
    virtual ~ScenarioMachine() = default;

    virtual void setLine(int comPort, StatusLine line, LineDrive drive) = 0;
    virtual void setLptRegister(int lptPort, LptRegister reg, std::uint8_t value) = 0;
    // Bytes from the line.
    virtual void receive(int comPort, std::string_view bytes) = 0;
    virtual void ring(int comPort, int count) = 0;
    virtual void hangup(int comPort) = 0;
    virtual void programOpen(int comPort) = 0;
    virtual void programWrite(std::string_view text) = 0;
    virtual void programClose() = 0;
};

}  // namespace lg
