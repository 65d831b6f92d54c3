#include "platform/host/tty/uart_register_view.h"

#include <array>
#include <utility>

#include "platform/host/tty/tty_io.h"
#include "platform/uart_registers.h"

namespace lg::host {

using namespace uart;

namespace {
constexpr std::array<std::pair<int, std::uint8_t>, 4> kStatusLines{{
    {kLineCts, kMsrCts},
    {kLineDsr, kMsrDsr},
    {kLineRi, kMsrRi},
    {kLineDcd, kMsrDcd},
}};

constexpr std::array<std::pair<int, std::uint8_t>, 2> kControlLines{{
    {kLineDtr, kMcrDtr},
    {kLineRts, kMcrRts},
}};

template <std::size_t N>
std::uint8_t bitsOf(int lines, const std::array<std::pair<int, std::uint8_t>, N>& table) {
    std::uint8_t bits = 0;
    for (const auto& [line, bit] : table) {
        if (lines & line) bits |= bit;
    }
    return bits;
}
}  // namespace

UartKind UartKindOfKernelType(int type, bool inSysfs) {
    if (type == 0) return inSysfs ? UartKind::Absent : UartKind::Unidentified;
    return ClassicChipOfKernelType(type).value_or(UartKind::Unidentified);
}

std::uint8_t ModemStatusOfLines(int lines) {
    return bitsOf(lines, kStatusLines);
}
std::uint8_t ModemControlOfLines(int lines) {
    return bitsOf(lines, kControlLines);
}

std::uint8_t UartRegisterView::modemStatus(std::optional<int> lines) {
    std::uint8_t now = lines ? ModemStatusOfLines(*lines) : 0;
    std::uint8_t deltas = 0;
    if (statusRead_) {
        std::uint8_t changed = now ^ lastStatus_;
        if (changed & kMsrCts) deltas |= kMsrDeltaCts;
        if (changed & kMsrDsr) deltas |= kMsrDeltaDsr;
        if ((lastStatus_ & kMsrRi) && !(now & kMsrRi)) deltas |= kMsrTrailingRi;  // ring ended
        if (changed & kMsrDcd) deltas |= kMsrDeltaDcd;
    }
    lastStatus_ = now;
    statusRead_ = true;
    return now | deltas;
}

std::uint8_t UartRegisterView::read(int offset, std::optional<int> lines) {
    if (kind_ == UartKind::Absent) return 0xFF;
    switch (offset) {
        case kMcr:
            return lines ? ModemControlOfLines(*lines) : 0;
        case kMsr:
            return modemStatus(lines);
        default:
            break;
    }
    if (kind_ == UartKind::Unidentified) return 0xFF;
    switch (offset) {
        case kRbr:
            return 0x00;
        case kIer:
            return ier_;
        case kIir: {
            bool fifoOn = (fcr_ & kFcrEnable) != 0;
            std::uint8_t fifo = !fifoOn                         ? 0x00
                                : kind_ == UartKind::Uart16550A ? kIirFifoWorking
                                : kind_ == UartKind::Uart16550  ? kIirFifoUnusable
                                                                : 0x00;
            return static_cast<std::uint8_t>(kIirNoInterrupt | fifo);
        }
        case kLcr:
            return lcr_;
        case kLsr:
            return kLsrThrEmpty | kLsrTransmitterEmpty;
        case kScr:
            return kind_ == UartKind::Uart8250 ? 0xFF : scr_;
        default:
            return 0xFF;
    }
}

void UartRegisterView::write(int offset, std::uint8_t value) {
    switch (offset) {
        case kIer:
            ier_ = value & kIerWritable;
            break;
        case kFcr:
            fcr_ = value;
            break;
        case kLcr:
            lcr_ = value;
            break;
        case kScr:
            scr_ = value;
            break;
        default:
            break;
    }
}

}  // namespace lg::host
