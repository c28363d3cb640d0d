/*
 * Unit tests for the number box's text helpers: reading the leading integer of a text, clamping a
 * typed value into a range while reporting whether the shown text must be replaced, and the
 * character limit taken from the maximum.
 */
#include "widgets/NumberText.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberTextValue, LeadingNumberCountsAndAnythingElseIsZero) {
    // Leading spaces are skipped and trailing letters ignored, but a digit run too large for long
    // gives 0, not a clamped value.
    const std::pair<const char*, long> cases[] = {
        {"", 0},      {"abc", 0},   {"-", 0},  {"12abc", 12},
        {"-12", -12}, {"127", 127}, {" 7", 7}, {"99999999999999999999999", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(NumberTextValue(text), value) << '"' << text << '"';
}

TEST(NumberTextClampToRange, BelowMinimumThenAboveMaximumReplaceTheText) {
    struct Case {
        long typed;
        int minValue, maxValue;
        int value;
        bool replaced;
    } const cases[] = {
        {0, 1, 127, 1, true},          {200, 1, 127, 127, true},
        {50, 1, 127, 50, false},       {-127, -127, 127, -127, false},
        {-200, -127, 127, -127, true}, {99999999999L, 0, 100, 100, true},
    };
    for (const auto& c : cases) {
        const NumberTextClamp r = NumberTextClampToRange(c.typed, c.minValue, c.maxValue);
        EXPECT_EQ(r.value, c.value) << c.typed;
        EXPECT_EQ(r.replaceText, c.replaced) << c.typed;
    }
}

TEST(NumberTextMaxLength, CharactersOfTheMaximum) {
    EXPECT_EQ(NumberTextMaxLength(100), 3);
    EXPECT_EQ(NumberTextMaxLength(127), 3);
    EXPECT_EQ(NumberTextMaxLength(5), 1);
    EXPECT_EQ(NumberTextMaxLength(20000), 5);
}

}  // namespace
