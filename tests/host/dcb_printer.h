// Readable DCBs in test failures.
#pragma once

#include <ostream>

#include "platform/comm.h"

namespace lg {

inline void PrintTo(const DCB& dcb, std::ostream* out) {
    *out << "{Id " << int(dcb.Id) << ", BaudRate 0x" << std::hex << dcb.BaudRate << std::dec
         << ", ByteSize " << int(dcb.ByteSize) << ", Parity " << int(dcb.Parity) << ", StopBits "
         << int(dcb.StopBits) << "}";
}

}  // namespace lg
