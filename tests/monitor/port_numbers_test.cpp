// The port numbers of the program and the settings: 1-4 for COM1-COM4, 129-131 for LPT1-LPT3,
// and each port's slot in the tables of available ports.
#include <gtest/gtest.h>

#include <cstdint>

#include "monitor/monitor_state.h"
#include "platform/port_numbers.h"

namespace lg {
namespace {

TEST(PortNumbers, NameTheSevenPortsAndTheirSlots) {
    struct Case {
        std::int16_t number;
        bool com;
        bool lpt;
        int slot;
    };
    const Case cases[] = {
        {-99, false, false, -1},  // no port on the command line
        {0, false, false, -1},   {1, true, false, 0},     {4, true, false, 3},
        {5, false, false, -1},   {128, false, false, -1}, {129, false, true, 4},
        {131, false, true, 6},   {132, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(IsComPortNumber(c.number), c.com);
        EXPECT_EQ(IsLptPortNumber(c.number), c.lpt);
        EXPECT_EQ(portAvailableIndex(c.number), c.slot);
    }
}

}  // namespace
}  // namespace lg
