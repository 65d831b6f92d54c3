#include "settings/number_syntax.h"

#include <gtest/gtest.h>

namespace lg {
namespace {

struct NumberCase {
    const char* text;
    bool ok;
    std::int32_t value;
    int errorPosition;
};

TEST(NumberSyntaxTest, ConvertsDecimalAndDollarHexOrNamesTheOffendingCharacter) {
    const NumberCase cases[] = {
        {"0", true, 0, 0},
        {"255", true, 255, 0},
        {"   -42", true, -42, 0},
        {"+7", true, 7, 0},
        {"$FF", true, 255, 0},
        {"$ff", true, 255, 0},
        {"-$10", true, -16, 0},
        {"$7FFFFFFF", true, 2147483647, 0},
        {"$FFFFFFFF", true, -1, 0},
        {"$000000001", false, 0, 10},  // a ninth hex digit fails even when the value is small
        {"2147483647", true, 2147483647, 0},
        {"-2147483648", true, -2147483647 - 1, 0},
        {"2147483648", false, 0, 10},
        {"-2147483649", false, 0, 11},
        {"99999999999999999999", false, 0, 10},
        {"", false, 0, 1},
        {"   ", false, 0, 4},
        {"-", false, 0, 2},
        {"$", false, 0, 2},
        {"red", false, 0, 1},
        {"12 ", false, 0, 3},
        {"12a", false, 0, 3},
        {"$2G8", false, 0, 3},
        {"0x10", false, 0, 2},
        {"- 5", false, 0, 2},
        {"$-5", false, 0, 2},
    };
    for (const NumberCase& c : cases) {
        const NumberResult r = ConvertNumber(c.text);
        EXPECT_EQ(r.ok, c.ok) << '"' << c.text << '"';
        EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(r.errorPosition, c.errorPosition) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace lg
