// The folders a drummer's files go to lie beside the built program, so that
// Save As and Open start there and not among the build's own files.

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(ProgramFolders, TheBuildPutsKitsSamplesSequencerAndPlayerBesideTheProgram) {
    const std::filesystem::path beside = std::filesystem::path(KORVADIN_PROGRAM).parent_path();
    for (const char* folder : {"Kits", "Samples", "Sequencer", "Player", "Manual"}) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(std::filesystem::is_directory(beside / folder));
    }
}

}  // namespace
