// The register map of the 8250 UART family at a COM port's base address: the offsets and bits
// that the program reads and writes through Hardware (platform/hardware.h), the emulated PC's
// UARTs answer and the host's register view imitates.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lg::uart {

// Offsets from the base address. With the divisor latch access bit set, offsets 0 and 1 reach
// the divisor latch instead of RBR/THR and IER.
constexpr std::uint16_t kRbr = 0;  // read
constexpr std::uint16_t kThr = 0;  // write
constexpr std::uint16_t kDll = 0;
constexpr std::uint16_t kIer = 1;
constexpr std::uint16_t kDlm = 1;
constexpr std::uint16_t kIir = 2;  // read
constexpr std::uint16_t kFcr = 2;  // write
constexpr std::uint16_t kLcr = 3;
constexpr std::uint16_t kMcr = 4;
constexpr std::uint16_t kLsr = 5;
constexpr std::uint16_t kMsr = 6;
constexpr std::uint16_t kScr = 7;
constexpr std::uint16_t kRegisterCount = 8;  // the I/O addresses a UART takes from its base

// IER.
constexpr std::uint8_t kIerReceivedData = 0x01;
constexpr std::uint8_t kIerTransmitterEmpty = 0x02;
constexpr std::uint8_t kIerLineStatus = 0x04;
constexpr std::uint8_t kIerModemStatus = 0x08;
constexpr std::uint8_t kIerWritable = 0x0F;

// IIR: bit 0 clear while an interrupt is pending; bits 1-3 its source; bits 6-7 the FIFO state.
constexpr std::uint8_t kIirNoInterrupt = 0x01;
constexpr std::uint8_t kIirSourceMask = 0x0E;
constexpr std::uint8_t kIirModemStatus = 0x00;
constexpr std::uint8_t kIirTransmitterEmpty = 0x02;
constexpr std::uint8_t kIirReceivedData = 0x04;
constexpr std::uint8_t kIirLineStatus = 0x06;
constexpr std::uint8_t kIirReceiveTimeout = 0x0C;
constexpr std::uint8_t kIirFifoMask = 0xC0;
constexpr std::uint8_t kIirFifoUnusable = 0x80;  // the 16550's faulty FIFO
constexpr std::uint8_t kIirFifoWorking = 0xC0;

// FCR.
constexpr std::uint8_t kFcrEnable = 0x01;
constexpr std::uint8_t kFcrClearReceive = 0x02;
constexpr std::uint8_t kFcrClearTransmit = 0x04;
constexpr std::uint8_t kFcrTriggerShift = 6;  // receive trigger level 0..3: 1, 4, 8, 14 bytes
constexpr std::uint8_t kFcrTrigger14 = 3 << kFcrTriggerShift;

// LCR.
constexpr std::uint8_t kLcrWordLengthMask = 0x03;  // 0..3: 5..8 data bits
constexpr std::uint8_t kLcrStopBits = 0x04;        // 2 stop bits (1.5 with 5 data bits)
constexpr std::uint8_t kLcrParityEnable = 0x08;
constexpr std::uint8_t kLcrEvenParity = 0x10;
constexpr std::uint8_t kLcrStickParity = 0x20;
constexpr std::uint8_t kLcrBreak = 0x40;
constexpr std::uint8_t kLcrDivisorLatch = 0x80;

// MCR.
constexpr std::uint8_t kMcrDtr = 0x01;
constexpr std::uint8_t kMcrRts = 0x02;
constexpr std::uint8_t kMcrOut1 = 0x04;
constexpr std::uint8_t kMcrOut2 = 0x08;  // gates the UART's interrupt onto the bus on a PC
constexpr std::uint8_t kMcrLoop = 0x10;
constexpr std::uint8_t kMcrWritable = 0x1F;

// LSR.
constexpr std::uint8_t kLsrDataReady = 0x01;
constexpr std::uint8_t kLsrOverrun = 0x02;
constexpr std::uint8_t kLsrParityError = 0x04;
constexpr std::uint8_t kLsrFramingError = 0x08;
constexpr std::uint8_t kLsrBreak = 0x10;
constexpr std::uint8_t kLsrErrorMask = 0x1E;
constexpr std::uint8_t kLsrThrEmpty = 0x20;
constexpr std::uint8_t kLsrTransmitterEmpty = 0x40;

// MSR: deltas in the low nibble (cleared when MSR is read), line states in the high nibble.
constexpr std::uint8_t kMsrDeltaCts = 0x01;
constexpr std::uint8_t kMsrDeltaDsr = 0x02;
constexpr std::uint8_t kMsrTrailingRi = 0x04;
constexpr std::uint8_t kMsrDeltaDcd = 0x08;
constexpr std::uint8_t kMsrDeltaMask = 0x0F;
constexpr std::uint8_t kMsrCts = 0x10;
constexpr std::uint8_t kMsrDsr = 0x20;
constexpr std::uint8_t kMsrRi = 0x40;
constexpr std::uint8_t kMsrDcd = 0x80;
constexpr std::uint8_t kMsrStateMask = 0xF0;

// The rate the divisor latch divides: 1.8432 MHz / 16.
constexpr std::uint32_t kUartClockRate = 115200;
constexpr std::size_t kFifoDepth = 16;

}  // namespace lg::uart
