/*
 * Tests how signed update archives are checked and installed. UpdateArchive::FromBytes checks the
 * signature and every entry's name, kind, size and count; ok() reports the result, and error says
 * why it failed. InstallRefusal then tells whether an archive that passed may be installed, and
 * ArchiveInstall places its entries in a folder through Run and then Finish. Install tests use
 * temporary folders and a test hook that makes placing one named entry fail. TearDown clears that
 * hook after each test.
 */
#include "ArchiveMaker.h"
#include "net/ArchiveInstall.h"
#include "net/UpdateArchive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program's executable at the archive's top is the entry that installable archives share.
const ZipItem PROGRAM = Executable("Korvadin", "#!/bin/sh\necho 0.6\n");

// Archives the maker's key signed that still must never be unpacked.
TEST(ArchiveCheck, HostileEntriesAreRefusedEvenWhenSigned) {
    // Every case is properly signed with these keys, so each refusal must come from the entry
    // checks, not from the signature.
    const TestKeys keys;
    const struct {
        const char* what;
        std::vector<ZipItem> items;
    } cases[] = {
        {"climbs out", {PROGRAM, {"../evil", "x"}}},
        {"climbs out deeper", {PROGRAM, {"Data/../../evil", "x"}}},
        {"absolute path", {PROGRAM, {"/tmp/evil", "x"}}},
        {"backslash", {PROGRAM, {"Data\\..\\evil", "x"}}},
        {"drive name", {PROGRAM, {"C:evil", "x"}}},
        {"empty part", {PROGRAM, {"Data//evil", "x"}}},
        {"dot part", {PROGRAM, {"./evil", "x"}}},
        {"control character", {PROGRAM, {"ev\nil", "x"}}},
        {"symbolic link", {PROGRAM, Link("Data", "/etc")}},
        {"device file", {PROGRAM, {"dev", "", 020644}}},
        {"same name twice", {PROGRAM, Executable("Korvadin", "again")}},
        {"file and folder of one name", {PROGRAM, {"Data", "x"}, {"Data/kit", "y"}}},
        {"folder then file of one name", {PROGRAM, Folder("Data/"), {"Data", "y"}}},
    };
    // Each case builds and checks its own archive; none of them may pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const UpdateArchive archive = UpdateArchive::FromBytes(
            MakeSignedArchive(c.items, "0.6", keys), keys.PublicHex(), "0.521");
        EXPECT_FALSE(archive.ok());
    }
}

// The limits are 2 entries, 50 bytes per entry and 80 bytes in all. A 50-byte entry is exactly at
// the limit and passes. Three entries, a 51-byte entry, and an entry that only claims a huge
// unpacked size are refused. Two 45-byte entries each fit, but 90 bytes in all exceed 80.
TEST(ArchiveCheck, SizesAndCountsAreCapped) {
    const TestKeys keys;
    ArchiveLimits limits;
    limits.maxEntries = 2;
    limits.maxEntryBytes = 50;
    limits.maxTotalBytes = 80;
    const struct {
        const char* what;
        std::vector<ZipItem> items;
        bool ok;
    } cases[] = {
        {"within the limits", {PROGRAM, {"a", std::string(50, 'a')}}, true},
        {"too many entries", {PROGRAM, {"a", "x"}, {"b", "y"}}, false},
        {"one entry too large", {PROGRAM, {"a", std::string(51, 'a')}}, false},
        {"claims to unpack to more", {PROGRAM, {"a", "x", 0100644, 0x7FFFFFFF}}, false},
        {"all together too large",
         {{"a", std::string(45, 'a')}, {"b", std::string(45, 'b')}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const UpdateArchive archive = UpdateArchive::FromBytes(
            MakeSignedArchive(c.items, "0.6", keys), keys.PublicHex(), "0.521", limits);
        EXPECT_EQ(archive.ok(), c.ok) << archive.error;
    }
}

// An archive the maker signed is accepted as sound; the program installs it
// only when it brings the program at its top, as the signing tool demands.
TEST(ArchiveCheck, OnlyAnArchiveWithTheProgramAtItsTopCanBeInstalled) {
    const TestKeys keys;
    const struct {
        const char* what;
        std::vector<ZipItem> items;
        bool installable;
    } cases[] = {
        {"the program", {PROGRAM}, true},
        {"the program and data", {PROGRAM, Folder("Data/"), {"Data/kit.kvd", "kit"}}, true},
        {"data only", {Folder("Data/"), {"Data/kit.kvd", "kit"}}, false},
        {"the program one folder down", {Executable("Data/Korvadin", "x")}, false},
        {"a folder of the program's name", {Folder("Korvadin/"), {"Korvadin/x", "x"}}, false},
    };
    // Each archive must first pass the checks. An empty refusal means installable, and otherwise
    // the refusal text is printed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const UpdateArchive archive = UpdateArchive::FromBytes(
            MakeSignedArchive(c.items, "0.6", keys), keys.PublicHex(), "0.521");
        ASSERT_TRUE(archive.ok()) << archive.error;
        EXPECT_EQ(archive.InstallRefusal().empty(), c.installable) << archive.InstallRefusal();
    }
}

// A ".." is refused only as a whole part, so "x..y" passes. Empty names, parent parts, leading
// slashes, backslashes, drive colons, empty parts and "." parts are refused.
TEST(ArchiveCheck, SafeNames) {
    for (const char* name : {"Korvadin", "Data/kit.kvd", "a/b/c", "name with blanks", "x..y"})
        EXPECT_TRUE(IsSafeEntryName(name)) << name;
    for (const char* name : {"", "..", "a/..", "/a", "a\\b", "c:", "a//b", "./a", "a/./b"})
        EXPECT_FALSE(IsSafeEntryName(name)) << name;
}

class ArchiveInstallTest : public ::testing::Test {
protected:
    UpdateArchive Archive(const std::vector<ZipItem>& items) {
        UpdateArchive archive = UpdateArchive::FromBytes(MakeSignedArchive(items, "0.6", keys),
                                                         keys.PublicHex(), "0.521");
        EXPECT_TRUE(archive.ok()) << archive.error;
        return archive;
    }
    // Returns only the permission bits, or -1 when the path cannot be stat'ed.
    static int Mode(const std::string& path) {
        struct stat info;
        return ::stat(path.c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    }
    // Names in the folder that are neither the program's nor the user's.
    std::vector<std::string> Leftovers() {
        std::vector<std::string> found;
        // Any file ending in .kvnew or .kvold counts as a leftover. Each path found is kept with
        // its newline.
        const std::string list = "find '" + folder.Path() + "' -name '*.kvnew' -o -name '*.kvold'";
        FILE* pipe = ::popen(list.c_str(), "r");
        char line[4096];
        while (pipe && std::fgets(line, sizeof line, pipe)) found.push_back(line);
        if (pipe) ::pclose(pipe);
        return found;
    }
    // The failure hook is cleared so that it cannot reach later tests.
    void TearDown() override { ArchiveInstall::FailPlacingForTest(""); }

    TestKeys keys;
    TempFolder folder;
};

// After Run and Finish, files have their new contents. Executables are 0755 and plain files 0644,
// and no leftover files remain.
TEST_F(ArchiveInstallTest, FilesArePlacedWithTheirModes) {
    WriteFile(folder / "Korvadin", std::string("old program"));
    const UpdateArchive archive = Archive(
        {PROGRAM, Folder("Data/"), {"Data/kit.kvd", "kit"}, Executable("tools/helper", "#!")});
    ArchiveInstall install(archive, folder.Path());
    ASSERT_TRUE(install.Run()) << install.error;
    install.Finish();
    EXPECT_EQ(ReadFile(folder / "Korvadin"), PROGRAM.data);
    EXPECT_EQ(ReadFile(folder / "Data/kit.kvd"), "kit");
    EXPECT_EQ(Mode(folder / "Korvadin"), 0755);
    EXPECT_EQ(Mode(folder / "tools/helper"), 0755);
    EXPECT_EQ(Mode(folder / "Data/kit.kvd"), 0644);
    EXPECT_TRUE(Leftovers().empty());
}

// Placing fails at New/b.txt, after earlier entries were placed. Once the install object is gone,
// every replaced file holds its old contents, the new folder and later entries are absent, and no
// leftovers remain.
TEST_F(ArchiveInstallTest, FailureHalfWayPutsEveryFileBack) {
    WriteFile(folder / "Korvadin", std::string("old program"));
    WriteFile(folder / "a.txt", std::string("old a"));
    const UpdateArchive archive = Archive(
        {PROGRAM, {"a.txt", "new a"}, Folder("New/"), {"New/b.txt", "new b"}, {"z.txt", "z"}});
    ArchiveInstall::FailPlacingForTest("New/b.txt");
    {
        ArchiveInstall install(archive, folder.Path());
        EXPECT_FALSE(install.Run());
        EXPECT_EQ(install.error, "Can not create file 'New/b.txt'.");
    }
    EXPECT_EQ(ReadFile(folder / "Korvadin"), "old program");
    EXPECT_EQ(ReadFile(folder / "a.txt"), "old a");
    EXPECT_FALSE(FileExists(folder / "New"));
    EXPECT_FALSE(FileExists(folder / "z.txt"));
    EXPECT_TRUE(Leftovers().empty());
}

// Data is a link leading out of the folder. The install fails, nothing appears outside, and even
// the program entry is not placed.
TEST_F(ArchiveInstallTest, NothingIsWrittenThroughALinkOutOfTheFolder) {
    TempFolder outside;
    ASSERT_EQ(::symlink(outside.Path().c_str(), (folder / "Data").c_str()), 0);
    const UpdateArchive archive = Archive({PROGRAM, {"Data/evil", "x"}});
    ArchiveInstall install(archive, folder.Path());
    EXPECT_FALSE(install.Run());
    EXPECT_FALSE(FileExists(outside / "evil"));
    EXPECT_FALSE(FileExists(outside / "evil.kvnew"));
    EXPECT_FALSE(FileExists(folder / "Korvadin"));
}

// The zip is damaged and then signed, so it passes the archive checks. The damage shows only while
// unpacking, which fails before a.txt exists and leaves the old program in place.
TEST_F(ArchiveInstallTest, EntryThatUnpacksToOtherThanItsSizeIsRefused) {
    WriteFile(folder / "Korvadin", std::string("old program"));
    std::vector<unsigned char> zip = MakeZip({PROGRAM, {"a.txt", "0123456789"}});
    // Damage the stored data of a.txt: its check sum no longer matches.
    const std::string data = "0123456789";
    auto at = std::search(zip.begin(), zip.end(), data.begin(), data.end());
    ASSERT_NE(at, zip.end());
    *at = 'X';
    UpdateArchive archive =
        UpdateArchive::FromBytes(keys.Sign(zip, "0.6"), keys.PublicHex(), "0.521");
    ASSERT_TRUE(archive.ok()) << archive.error;
    ArchiveInstall install(archive, folder.Path());
    EXPECT_FALSE(install.Run());
    EXPECT_EQ(install.error, "Can not read zip entry 'a.txt'.");
    EXPECT_EQ(ReadFile(folder / "Korvadin"), "old program");
    EXPECT_FALSE(FileExists(folder / "a.txt"));
}

}  // namespace
