// A comm driver that answers every call as a port with nothing on it: a base for test drivers
// that script only the calls their test is about.
#pragma once

#include "platform/comm.h"

namespace lg::test {

class QuietCommDriver : public CommDriver {
  public:
    std::int16_t OpenComm(std::string_view, std::uint16_t, std::uint16_t) override { return 0; }
    std::int16_t CloseComm(std::int16_t) override { return 0; }
    std::int16_t ReadComm(std::int16_t, std::uint8_t*, std::int16_t) override { return 0; }
    std::int16_t WriteComm(std::int16_t, const std::uint8_t*, std::int16_t size) override {
        return size;
    }
    std::int16_t GetCommState(std::int16_t, DCB&) override { return IE_NOPEN; }
    const std::uint8_t* SetCommEventMask(std::int16_t, std::uint16_t) override { return nullptr; }
    std::uint16_t GetCommEventMask(std::int16_t, std::uint16_t) override { return 0; }
    bool EnableCommNotification(std::int16_t, HWND, std::int16_t, std::int16_t) override {
        return false;
    }
    std::int32_t EscapeCommFunction(std::int16_t, std::int16_t) override { return -1; }
};

}  // namespace lg::test
