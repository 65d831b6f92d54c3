// The pure conversions of the port summary: hexadecimal addresses, line rates, SYSTEM.INI FIFO
// switches, WIN.INI [ports] entries, BIOS counts and version texts.
#include <gtest/gtest.h>

#include <array>

#include "portinfo/baud_rate.h"
#include "portinfo/bios_counts.h"
#include "portinfo/dos_version.h"
#include "portinfo/format_hex.h"
#include "portinfo/ini_values.h"
#include "portinfo/module_version.h"
#include "support/fake_platform.h"

namespace lg {
namespace {

TEST(FormatHex, FixedWidthUpperCase) {
    struct Case {
        std::uint32_t value;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {0x3F8, 4, "03F8"}, {0x2E8, 4, "02E8"},  {0, 4, "0000"},       {0xE4, 2, "E4"},
        {0x1D, 2, "1D"},    {0xABCD, 4, "ABCD"}, {0x12345, 4, "2345"}, {0x5, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatHex(c.value, c.digits), c.text) << c.value;
}

TEST(EffectiveBaudRate, IndicesAndWholeNumberDivisors) {
    struct Case {
        std::uint32_t field;
        std::optional<std::uint32_t> rate;
    };
    // clang-format off
    const Case cases[] = {
        {0xFF10, 110},   {0xFF11, 300},    {0xFF16, 9600},    {0xFF18, 19200},
        {0xFF1B, 38400}, {0xFF1F, 57600},  {0xFF23, 128000},  {0xFF27, 256000},
        {0xFF19, 115200}, {0xFFFF, 115200},     {0, {}},           {300, 300},
        {9600, 9600},    {14400, 14400},   {56000, 57600},    {12000, 12800},
        {65535, 115200}, {1, 1},           {110, 110},
        // The 32-bit field holds the rates of Linux ports as they are.
        {76800, 115200}, {115200, 115200}, {115201, 115201}, {230400, 230400},
        {921600, 921600}, {3000000, 3000000}, {0x10000, 115200},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(EffectiveBaudRate(c.field), c.rate) << c.field;
}

TEST(NormaliseFifoValue, SpellingsOfOnAndOff) {
    const std::pair<const char*, const char*> cases[] = {
        {"on", "1"},        {"True", "1"},  {"YES", "1"}, {"No", "0"}, {"off", "0"},
        {"false", "0"},     {"99", " -"},   {"2", "2"},   {"1", "1"},  {"0", "0"},
        {"maybe", "MAYBE"}, {"on ", "ON "}, {"", ""},
    };
    for (const auto& [value, shown] : cases) EXPECT_EQ(NormaliseFifoValue(value), shown) << value;
}

TEST(ParsePortsEntry, FieldsUpToTheFourthComma) {
    struct Case {
        const char* value;
        std::optional<std::array<const char*, 4>> fields;
    };
    const Case cases[] = {
        {"19200,e,7,2,p", {{"19200", "E", "7", "2"}}},
        {"9600,n,8,1,x", {{"9600", "N", "8", "1"}}},
        {"9600,n,8,1", {{"9600", "N", "8", "1"}}},
        {"9600,n", {{"9600", "N", "", ""}}},
        {"9600,", {{"9600", "", "", ""}}},
        {",,,", {{"", "", "", ""}}},
        {"1200,odd,7,1.5,x,extra", {{"1200", "Odd", "7", "1.5"}}},
        {"12345678901234567890123,n,8,1", {{"1234567890123456789", "N", "8", "1"}}},
        {"9600", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        auto entry = ParsePortsEntry(c.value);
        ASSERT_EQ(entry.has_value(), c.fields.has_value()) << c.value;
        if (!entry) continue;
        EXPECT_EQ(entry->baud, (*c.fields)[0]) << c.value;
        EXPECT_EQ(entry->parity, (*c.fields)[1]) << c.value;
        EXPECT_EQ(entry->dataBits, (*c.fields)[2]) << c.value;
        EXPECT_EQ(entry->stopBits, (*c.fields)[3]) << c.value;
    }
}

TEST(VersionSubBlock, TranslationEntryBecomesTheTableName) {
    const std::array<std::uint8_t, 4> english{0x09, 0x04, 0xE4, 0x04};
    const std::array<std::uint8_t, 4> swedish{0x1D, 0x04, 0xE4, 0x04};
    EXPECT_EQ(TranslationText(english), "040904E4");
    EXPECT_EQ(VersionSubBlock(TranslationText(swedish), "FileVersion"),
              "\\StringFileInfo\\041D04E4\\FileVersion");
}

TEST(BiosCounts, SerialFromTheEquipmentWordParallelUpToTheFirstGap) {
    EXPECT_EQ(SerialPortCount(0x0441), 2);
    EXPECT_EQ(SerialPortCount(0x0E00), 7);
    EXPECT_EQ(SerialPortCount(0xF1FF), 0);

    struct Case {
        std::array<std::uint16_t, 4> table;  // LPT1-LPT3 and the word after them
        int count;
    };
    const Case cases[] = {
        {{0x378, 0, 0x278, 0}, 1},
        {{0x378, 0x278, 0x3BC, 0x9FC0}, 3},
        {{0, 0x278, 0, 0}, 0},
        {{0x3BC, 0x378, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        test::FakeHardware hardware;
        for (std::uint16_t i = 0; i < 4; ++i) hardware.bios[0x08 + 2 * i] = c.table[i];
        EXPECT_EQ(ParallelPortCount(hardware), c.count);
    }
}

TEST(DosVersionText, DecimalWithoutLeadingZeros) {
    EXPECT_EQ(DosVersionText({6, 22}), "6.22");
    EXPECT_EQ(DosVersionText({7, 0}), "7.0");
    EXPECT_EQ(DosVersionText({6, 1}), "6.1");
}

}  // namespace
}  // namespace lg
