#include "portinfo/uart_chip.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

#include "platform/sim/bios_data_area.h"
#include "platform/sim/io_bus.h"
#include "platform/sim/sim_hardware.h"
#include "platform/sim/uart.h"
#include "platform/uart_registers.h"

namespace lg {
namespace {

constexpr std::uint16_t kBase = 0x2F8;

TEST(UartChipDetection, NamesEachModel) {
    struct Case {
        UartType model;
        UartChip chip;
        const char* text;
    };
    const Case cases[] = {
        {UartType::Uart8250, UartChip::Uart8250, "8250"},
        {UartType::Uart16450, UartChip::Uart16450, "16450"},
        {UartType::Uart16550, UartChip::Uart16550, "16550"},
        {UartType::Uart16550A, UartChip::Uart16550A, "16550A"},
    };
    for (const Case& c : cases) {
        VirtualScheduler scheduler;
        IoBus bus;
        Uart uart(c.model, scheduler);
        bus.map(kBase, uart::kRegisterCount, uart);
        BiosDataArea bios(MachineConfig{});
        SimHardware hw(bus, bios, VersionNumber{6, 22});
        bus.write(kBase + uart::kIer, 0x05);
        bus.write(kBase + uart::kScr, 0x33);

        const UartChip chip = DetectUartChip(hw, kBase);
        EXPECT_EQ(chip, c.chip) << UartTypeName(c.model);
        EXPECT_STREQ(UartChipText(chip), c.text);
        EXPECT_EQ(bus.read(kBase + uart::kIer), 0x05) << "IER restored on " << c.text;
        if (c.model != UartType::Uart8250) {
            EXPECT_EQ(bus.read(kBase + uart::kScr), 0x33) << "SCR restored on " << c.text;
        }
    }
}

TEST(UartChipDetection, AbsentPortIsNoUart) {
    IoBus bus;
    BiosDataArea bios(MachineConfig{});
    SimHardware hw(bus, bios, VersionNumber{6, 22});
    const UartChip chip = DetectUartChip(hw, kBase);
    EXPECT_EQ(chip, UartChip::NoUart);
    EXPECT_STREQ(UartChipText(chip), " -");
}

// Answers reads from a script per address (the last answer repeats) and records every access.
class ScriptedHardware : public Hardware {
  public:
    struct Access {
        bool write;
        std::uint16_t port;
        std::uint8_t value;
    };
    std::map<std::uint16_t, std::deque<std::uint8_t>> answers;
    std::vector<Access> log;

    std::uint8_t inp(std::uint16_t port) override {
        auto& queue = answers[port];
        std::uint8_t value = queue.empty() ? 0x00 : queue.front();
        if (queue.size() > 1) queue.pop_front();
        log.push_back({false, port, value});
        return value;
    }
    void outp(std::uint16_t port, std::uint8_t value) override {
        log.push_back({true, port, value});
    }
    std::uint16_t BiosDataWord(std::uint16_t) override { return 0; }
    DosVersion GetDosVersion() override { return {}; }

    bool touched(std::uint16_t port) const {
        for (const auto& access : log) {
            if (access.port == port) return true;
        }
        return false;
    }
    std::vector<std::uint8_t> writesTo(std::uint16_t port) const {
        std::vector<std::uint8_t> values;
        for (const auto& access : log) {
            if (access.write && access.port == port) values.push_back(access.value);
        }
        return values;
    }
};

TEST(UartChipDetection, ScriptedRegisterAnswers) {
    struct Case {
        const char* name;
        std::deque<std::uint8_t> ier;  // keep, then the two read-backs
        std::deque<std::uint8_t> scr;
        std::uint8_t iir;
        UartChip expected;
    };
    const Case cases[] = {
        {"IER floats", {0xFF, 0xFF, 0xFF}, {}, 0, UartChip::NoUart},
        {"IER keeps only one pattern", {0x00, 0x0F, 0x0F}, {}, 0, UartChip::NoUart},
        {"no scratch register", {0x00, 0x0F, 0x0A}, {0xFF, 0xFF, 0xFF}, 0, UartChip::Uart8250},
        {"scratch keeps one pattern",
         {0x00, 0x0F, 0x0A},
         {0x00, 0x0F, 0x0F},
         0,
         UartChip::Uart8250},
        {"FIFO bits 11", {0x00, 0x0F, 0x0A}, {0x00, 0x0F, 0x0A}, 0xC1, UartChip::Uart16550A},
        {"FIFO bits 00", {0x00, 0x0F, 0x0A}, {0x00, 0x0F, 0x0A}, 0x01, UartChip::Uart16450},
        {"FIFO bits 10", {0x00, 0x0F, 0x0A}, {0x00, 0x0F, 0x0A}, 0x81, UartChip::Uart16550},
        {"FIFO bits 01", {0x00, 0x0F, 0x0A}, {0x00, 0x0F, 0x0A}, 0x41, UartChip::Uart16550},
    };
    for (const Case& c : cases) {
        ScriptedHardware hw;
        hw.answers[kBase + uart::kIer] = c.ier;
        hw.answers[kBase + uart::kScr] = c.scr;
        hw.answers[kBase + uart::kIir] = {c.iir};
        EXPECT_EQ(DetectUartChip(hw, kBase), c.expected) << c.name;
        EXPECT_EQ(hw.writesTo(kBase + uart::kIer),
                  (std::vector<std::uint8_t>{0x0F, 0x0A, c.ier.front()}))
            << c.name << ": IER tested and restored";
        if (c.expected == UartChip::NoUart) {
            EXPECT_FALSE(hw.touched(kBase + uart::kScr)) << c.name;
            EXPECT_FALSE(hw.touched(kBase + uart::kIir)) << c.name;
        } else if (c.expected == UartChip::Uart8250) {
            EXPECT_FALSE(hw.touched(kBase + uart::kIir)) << c.name;
        } else {
            EXPECT_EQ(hw.writesTo(kBase + uart::kScr),
                      (std::vector<std::uint8_t>{0x0F, 0x0A, 0x00}));
            EXPECT_EQ(hw.writesTo(kBase + uart::kFcr), (std::vector<std::uint8_t>{0xC1}))
                << c.name << ": FCR left at 0xC1";
        }
    }
}

}  // namespace
}  // namespace lg
