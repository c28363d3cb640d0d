/*
 * Checks the window title; an empty kit name still gets the dash with two blanks on each side.
 */
#include "tracks/KitTitle.h"

#include <gtest/gtest.h>

namespace {

TEST(KitTitle, CarriesTheKitNameBetweenTwoBlanksOnEachSideOfTheDash) {
    EXPECT_EQ(KitTitle::Of("0.521"), "Korvadin 0.521");
    EXPECT_EQ(KitTitle::Of("0.521", "Rock"), "Korvadin 0.521  -  Rock");
    EXPECT_EQ(KitTitle::Of("0.521", ""), "Korvadin 0.521  -  ");
}

}  // namespace
