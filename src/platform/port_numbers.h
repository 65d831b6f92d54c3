// The ports of a PC that a program can watch, COM1-COM4 and LPT1-LPT3, and their numbers. The
// comm driver knows them by their communications ids, 0-3 and 128-130 (platform/comm.h); the
// program, its settings and its command line by their port numbers, one higher: n for COMn and
// kLptNumberBase + n for LPTn.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>

namespace lg {

constexpr int kComPortCount = 4;
constexpr int kLptPortCount = 3;
constexpr int kPortCount = kComPortCount + kLptPortCount;

constexpr int kLptNumberBase = 128;

// COM1-COM4: 1-4. (Templates: a test of a 16-bit number compiles as if written out in place.)
template <std::integral Number>
constexpr bool IsComPortNumber(Number number) {
    return number >= 1 && number <= kComPortCount;
}
// LPT1-LPT3: 129-131.
template <std::integral Number>
constexpr bool IsLptPortNumber(Number number) {
    return number > kLptNumberBase && number <= kLptNumberBase + kLptPortCount;
}

// The usual addresses of COM1-COM4 and LPT1-LPT3 on a PC.
constexpr std::array<std::uint16_t, kComPortCount> kStandardComBase{0x3F8, 0x2F8, 0x3E8, 0x2E8};
constexpr std::array<std::uint16_t, kLptPortCount> kStandardLptBase{0x378, 0x278, 0x3BC};

}  // namespace lg
