/*
 * Checks the kit names used in the window title, when loading and when saving. Loading drops the
 * last four characters of the chosen name whatever they are and reads base plus ".kvd". Saving
 * appends ".kvd" only when the name does not already contain it.
 */
#include "tracks/KitNames.h"

#include <gtest/gtest.h>

namespace {

TEST(KitNames, TitleCarriesTheKitNameBetweenTwoBlanksOnEachSideOfTheDash) {
    EXPECT_EQ(KitNames::Title("0.521"), "Korvadin 0.521");
    EXPECT_EQ(KitNames::Title("0.521", "Rock"), "Korvadin 0.521  -  Rock");
}

TEST(KitNames, LoadingCutsTheLastFourCharactersAndReadsTheKvdFile) {
    struct Case {
        const char* chosen;
        const char* base;
        const char* file;
    };
    // "Rock.txt" still loads Rock.kvd, and a name under four characters gives an empty base.
    const Case cases[] = {
        {"Rock.kvd", "Rock", "Rock.kvd"},
        {"Rock.txt", "Rock", "Rock.kvd"},  // another extension: the kit of that name
        {"Jazz Kit.kvd", "Jazz Kit", "Jazz Kit.kvd"},
        {".kvd", "", ".kvd"},
        {"ab", "", ".kvd"},  // too short to have an extension
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(KitNames::LoadBaseName(c.chosen), c.base);
        EXPECT_EQ(KitNames::LoadFileName(c.chosen), c.file);
    }
}

TEST(KitNames, SavingAppendsKvdUnlessTheNameHoldsItAnywhere) {
    EXPECT_EQ(KitNames::SaveFileName("Rock"), "Rock.kvd");
    EXPECT_EQ(KitNames::SaveFileName("Rock.kvd"), "Rock.kvd");
    // ".kvd" in the middle counts too, so this name is kept as given.
    EXPECT_EQ(KitNames::SaveFileName("Rock.kvd.old"), "Rock.kvd.old");
    EXPECT_EQ(KitNames::SaveFileName("Rock.txt"), "Rock.txt.kvd");
}

}  // namespace
