#include "widgets/TypedFileName.h"

#include <gtest/gtest.h>

namespace {

// What the save dialog's field reads after the drummer typed over the
// offered name's selected stem, and the file that is meant.
TEST(TypedFileName, ANameThatEndsInTheExtensionGetsNoSecondOne) {
    const struct {
        const char* offered;
        const char* chosen;
        const char* meant;
    } cases[] = {
        {"a.seq", "b.seq.seq", "b.seq"},        // typed "b.seq" over the stem
        {"a.seq", "b.SEQ.seq", "b.SEQ"},        // the typed extension in another case
        {"a.seq", "b.seq", "b.seq"},            // typed "b": the offered extension stays
        {"a.seq", "b.seq.seq.seq", "b.seq.seq"},  // typed "b.seq.seq": meant as typed
        {"a.seq", "b.kvd.seq", "b.kvd.seq"},    // another extension typed: kept
        {"Rock.kvd", "Jazz.kvd.kvd", "Jazz.kvd"},
        {"song.kvm", "take.kvm.kvm", "take.kvm"},
        {"a.seq", ".seq.seq", ".seq.seq"},      // no stem: nothing is taken for one
        {"", "b.seq.seq", "b.seq.seq"},         // nothing offered: nothing was kept
        {"Groove", "b.seq.seq", "b.seq.seq"},   // an offered name without extension
        {"a.", "b..", "b.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.offered) + " / " + c.chosen);
        EXPECT_EQ(TypedFileName(c.offered, c.chosen), c.meant);
    }
}

}  // namespace
