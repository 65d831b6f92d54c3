// Which UART sits at a COM port's base address, found by testing its registers: the interrupt
// enable register must hold what is written to it, a scratch register tells an 8250 from its
// successors, and the FIFO state bits of the interrupt identification register tell the rest.
#pragma once

#include <cstdint>

#include "platform/hardware.h"

namespace lg {

enum class UartChip { NoUart, Uart8250, Uart16450, Uart16550, Uart16550A };

// base is not 0. Leaves IER and SCR as they were and the FIFO control register at 0xC1.
UartChip DetectUartChip(Hardware& hw, std::uint16_t base);
// From the interrupt identification register read after the FIFO was enabled: bits 7-6 00 no
// FIFO, 01 or 10 an unusable FIFO, 11 a working one.
UartChip ClassifyFifo(std::uint8_t iir);
// " -", "8250", "16450", "16550", "16550A".
const char* UartChipText(UartChip chip);

}  // namespace lg
