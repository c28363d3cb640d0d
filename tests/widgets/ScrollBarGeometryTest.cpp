#include "widgets/ScrollBarGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrollThumbWidth, ShareOfTheViewWithinTheTrack) {
    struct Case {
        const char* name;
        int content, view, bar, width;
    } const cases[] = {
        {"1000 in 800", 1000, 800, 800, 616},  // 77 percent of 800
        {"narrower than the view", 500, 800, 800, 770},
        {"huge content: at least 20", 1000000, 800, 800, 20},
        {"no content", 0, 800, 800, 770},  // no division by zero
        {"negative content", -40, 10, 800, 770},
        {"view narrower than the arrows", 0, 20, 800, 770},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrollThumbWidth(c.content, c.view, c.bar), c.width) << c.name;
}

TEST(ScrollThumbX, TravelOf1000In800RunsFrom15To169) {
    EXPECT_EQ(ScrollThumbX(0, 1000, 800), 15);
    EXPECT_EQ(ScrollClampThumbX(0, 616, 800), 15);
    EXPECT_EQ(ScrollClampThumbX(100000, 616, 800), 169);
    EXPECT_EQ(ScrollThumbX(500, 1000, 800), 415);
    EXPECT_EQ(ScrollThumbX(1200, 1000, 800), 15);  // a position beyond the content
    EXPECT_EQ(ScrollThumbX(30, 0, 800), 15);       // no content: no division by zero
}

TEST(ScrollPositions, ArrowsAndDragUseTheirOwnScales) {
    // At the right end of the track: arrows give content - parent + 30, a drag content - bar.
    EXPECT_EQ(ScrollArrowPosition(169, 616, 800, 1000, 800), 230);
    EXPECT_EQ(ScrollDragPosition(169, 616, 800, 1000), 200);
    EXPECT_EQ(ScrollArrowPosition(15, 616, 800, 1000, 800), 0);
    EXPECT_EQ(ScrollDragPosition(15, 616, 800, 1000), 0);
    // Half way: 77 pixels of 154 is 50 percent.
    EXPECT_EQ(ScrollDragPosition(92, 616, 800, 1000), 100);
    // A thumb that fills the track has no travel: position 0, no division by zero.
    EXPECT_EQ(ScrollDragPosition(15, 770, 800, 1000), 0);
    EXPECT_EQ(ScrollArrowPosition(15, 770, 800, 1000, 800), 0);
}

TEST(ScrollNothingToScroll, WhenTheThumbFillsTheTrack) {
    EXPECT_TRUE(ScrollNothingToScroll(800, 770));
    EXPECT_FALSE(ScrollNothingToScroll(800, 769));
    EXPECT_FALSE(ScrollNothingToScroll(800, 616));
}

}  // namespace
