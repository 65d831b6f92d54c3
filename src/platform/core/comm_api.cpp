#include "platform/comm_api.h"

namespace lg {

CommApi::CommApi(CommDriver& driver, CodeSpace& code) : driver_(driver), code_(code) {
    // The entries keep the driver itself, not this object, which may be copied.
    readEntry_ = code_.DefineFunction(
        "USER", "READCOMM", [&driver](std::int16_t id, std::uint8_t* buffer, std::int16_t size) {
            return driver.ReadComm(id, buffer, size);
        });
    writeEntry_ = code_.DefineFunction(
        "USER", "WRITECOMM", [&driver](std::int16_t id, std::uint8_t* buffer, std::int16_t size) {
            return driver.WriteComm(id, buffer, size);
        });
}

std::int16_t CommApi::ReadComm(std::int16_t id, std::uint8_t* buffer, std::int16_t size) {
    return code_.CallFar(readEntry_, id, buffer, size);
}

std::int16_t CommApi::WriteComm(std::int16_t id, const std::uint8_t* buffer, std::int16_t size) {
    // The entry's signature is shared with ReadComm; WriteComm never writes into the buffer.
    return code_.CallFar(writeEntry_, id, const_cast<std::uint8_t*>(buffer), size);
}

}  // namespace lg
