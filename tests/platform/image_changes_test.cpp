// What a paint changed, as the window system tells the screen.
#include "platform/core/image_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lg {
namespace {

constexpr COLORREF kPanel = RGB(192, 192, 192);
constexpr COLORREF kLit = RGB(255, 0, 0);

struct ChangeCase {
    std::string name;
    std::vector<Point> changed;  // pixels of a 20 x 10 panel that the new paint sets to kLit
    Rect expected;
};

class CopyChangesTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(CopyChangesTest, ReportsTheSmallestRectangleAndCopiesIt) {
    const Image before(20, 10, kPanel);
    Image painted = before;
    for (Point p : GetParam().changed) painted.set(p.x, p.y, kLit);
    Image shown = before;

    EXPECT_EQ(CopyChanges(painted, shown), GetParam().expected);
    EXPECT_EQ(shown, painted);
}

INSTANTIATE_TEST_SUITE_P(
    Paints, CopyChangesTest,
    ::testing::Values(ChangeCase{"Nothing", {}, Rect{}},
                      ChangeCase{"OnePixel", {{7, 4}}, Rect{7, 4, 8, 5}},
                      ChangeCase{"TwoLampsFarApart", {{2, 1}, {15, 6}}, Rect{2, 1, 16, 7}},
                      ChangeCase{"TheCorners", {{0, 0}, {19, 9}}, Rect{0, 0, 20, 10}},
                      ChangeCase{"LastColumnOfARow", {{19, 3}, {5, 5}}, Rect{5, 3, 20, 6}}),
    [](const auto& info) { return info.param.name; });

TEST(CopyChanges, AnImageOfAnotherSizeIsCopiedWhole) {
    const Image painted(30, 12, kLit);
    Image shown(20, 10, kPanel);
    EXPECT_EQ(CopyChanges(painted, shown), (Rect{0, 0, 30, 12}));
    EXPECT_EQ(shown, painted);

    Image none;
    EXPECT_EQ(CopyChanges(painted, none), (Rect{0, 0, 30, 12}));
    EXPECT_EQ(none, painted);
}

}  // namespace
}  // namespace lg
