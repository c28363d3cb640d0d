#include "tests/support/TempFolder.h"

#include "AsOrdinaryUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A permission test leaves folders its owner may not write or even enter;
// the folder still goes, whoever runs the tests (the superuser removes
// anything, so the folder is made and removed as an ordinary user).
TEST(TempFolder, GoesWithEverythingInItWhereTheTestTookItsOwnRightsAway) {
    std::string said;
    AsOrdinaryUser(
        [](std::string* result) {
            std::string path;
            try {
                const TempFolder folder("temp-folder-test");
                path = folder.Path();
                fs::create_directories(folder / "locked/sealed");
                std::ofstream(folder / "locked/sealed/kit.kvd") << "kit";
                std::ofstream(folder / "locked/KOV.dat") << "data";
                ::chmod((folder / "locked/sealed").c_str(), 0);
                ::chmod((folder / "locked").c_str(), 0500);
                ::chmod(folder.Path().c_str(), 0500);
            } catch (const std::exception& e) {
                *result = e.what();  // this child process must not go on into the tests
                return false;
            }
            *result = ::access(path.c_str(), F_OK) == 0 ? "left behind: " + path : "gone";
            return true;
        },
        &said);
    EXPECT_EQ(said, "gone");
}

// A link in the folder to a folder elsewhere: the link goes, what it points
// to stays as it was, rights included.
TEST(TempFolder, LeavesWhatALinkInItPointsToAsItWas) {
    const TempFolder elsewhere("temp-folder-elsewhere");
    std::ofstream(elsewhere / "kept.kvd") << "kit";
    ASSERT_EQ(::chmod(elsewhere.Path().c_str(), 0500), 0);
    std::string link;
    {
        const TempFolder folder("temp-folder-test");
        link = folder / "link";
        fs::create_directory_symlink(elsewhere.Path(), link);
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_TRUE(fs::exists(elsewhere / "kept.kvd"));
    EXPECT_EQ(ModeOf(elsewhere.Path()), 0500u);
}

}  // namespace
