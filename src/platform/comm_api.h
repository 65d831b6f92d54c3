// The comm API as programs call it, over the two interfaces behind it. ReadComm and WriteComm
// go through their entry points in the code space (so that an installed interception sees every
// caller); the other functions go to the driver directly.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/code_space.h"
#include "platform/comm.h"

namespace lg {

class CommApi {
  public:
    // Defines ReadComm and WriteComm in the code space; the entries keep the driver itself, not
    // this object, which may be copied.
    CommApi(CommDriver& driver, CodeSpace& code) : driver_(driver), code_(code) {
        readEntry_ = code_.DefineFunction(
            "USER", "READCOMM",
            [&driver](std::int16_t id, std::uint8_t* buffer, std::int16_t size) {
                return driver.ReadComm(id, buffer, size);
            });
        writeEntry_ = code_.DefineFunction(
            "USER", "WRITECOMM",
            [&driver](std::int16_t id, std::uint8_t* buffer, std::int16_t size) {
                return driver.WriteComm(id, buffer, size);
            });
    }

    std::int16_t OpenComm(std::string_view name, std::uint16_t rxQueue, std::uint16_t txQueue) {
        return driver_.OpenComm(name, rxQueue, txQueue);
    }
    std::int16_t CloseComm(std::int16_t id) { return driver_.CloseComm(id); }
    std::int16_t ReadComm(std::int16_t id, std::uint8_t* buffer, std::int16_t size) {
        return code_.CallFar(readEntry_, id, buffer, size);
    }
    std::int16_t WriteComm(std::int16_t id, const std::uint8_t* buffer, std::int16_t size) {
        // The entry's signature is shared with ReadComm; WriteComm never writes into the buffer.
        return code_.CallFar(writeEntry_, id, const_cast<std::uint8_t*>(buffer), size);
    }
    std::int16_t GetCommState(std::int16_t id, DCB& dcb) { return driver_.GetCommState(id, dcb); }
    const std::uint8_t* SetCommEventMask(std::int16_t id, std::uint16_t mask) {
        return driver_.SetCommEventMask(id, mask);
    }
    std::uint16_t GetCommEventMask(std::int16_t id, std::uint16_t mask) {
        return driver_.GetCommEventMask(id, mask);
    }
    bool EnableCommNotification(std::int16_t id, HWND window, std::int16_t rxThreshold,
                                std::int16_t txThreshold) {
        return driver_.EnableCommNotification(id, window, rxThreshold, txThreshold);
    }
    std::int32_t EscapeCommFunction(std::int16_t id, std::int16_t function) {
        return driver_.EscapeCommFunction(id, function);
    }
    PortCondition GetPortCondition(std::int16_t id) { return driver_.GetPortCondition(id); }
    std::string ModemControlError(std::int16_t id) { return driver_.ModemControlError(id); }
    std::optional<CommTotals> GetCommTotals(std::int16_t id) { return driver_.GetCommTotals(id); }
    CarrierEdges GetCarrierEdges(std::int16_t id) { return driver_.GetCarrierEdges(id); }
    std::string MissingDevice(std::int16_t id) { return driver_.MissingDevice(id); }
    PortDeviceList ListPortDevices(std::int16_t id) { return driver_.ListPortDevices(id); }
    PortDeviceChange SetPortDevice(std::int16_t id, std::string_view choice) {
        return driver_.SetPortDevice(id, choice);
    }
    bool WatchCommLines(std::int16_t id, HWND window) { return driver_.WatchCommLines(id, window); }

    FarPtr readCommEntry() const { return readEntry_; }
    FarPtr writeCommEntry() const { return writeEntry_; }

  private:
    CommDriver& driver_;
    CodeSpace& code_;
    FarPtr readEntry_;
    FarPtr writeEntry_;
};

}  // namespace lg
