#include "ArchiveMaker.h"
#include "net/NetSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Without the maker's settings there is no server to talk to and no key to
// trust: nothing is contacted, nothing installed.
TEST(NetSettings, MissingFileNamesNoServerAndNoKey) {
    TempFolder folder;
    const NetSettings settings = NetSettings::Load(folder.Path());
    EXPECT_EQ(settings.server, "");
    EXPECT_EQ(settings.port, 3000);
    EXPECT_EQ(settings.publicKey, "");
    EXPECT_EQ(settings.webSite, NetSettings::DEFAULT_WEB_SITE);
    EXPECT_EQ(settings.folder, folder.Path());
}

// The settings are the ones beside the program, never the working folder's.
TEST(NetSettings, ReadBesideTheProgramWhateverTheWorkingFolder) {
    TempFolder elsewhere;
    WriteFile(elsewhere / "network.cfg", std::string("server = 10.1.2.3\npublicKey = 00ff\n"));
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(::chdir(elsewhere.Path().c_str()), 0);
    const NetSettings settings = NetSettings::Load();
    ASSERT_EQ(::chdir(before), 0);
    EXPECT_EQ(settings.folder, ExecutableFolder());
    EXPECT_NE(settings.server, "10.1.2.3");
    EXPECT_NE(settings.publicKey, "00ff");
}

TEST(NetSettings, FileOverridesWhatItGivesAndIgnoresTheRest) {
    TempFolder folder;
    WriteFile(folder / "network.cfg", std::string("server = 127.0.0.1\n"
                                                  "port = 70000\n"
                                                  "garbage line\n"
                                                  "publicKey=abcd\r\n"
                                                  "webSite =\n"
                                                  "unknown = 1\n"));
    const NetSettings settings = NetSettings::Load(folder.Path());
    EXPECT_EQ(settings.server, "127.0.0.1");
    EXPECT_EQ(settings.port, 3000) << "a port out of range keeps the default";
    EXPECT_EQ(settings.publicKey, "abcd");
    EXPECT_EQ(settings.webSite, NetSettings::DEFAULT_WEB_SITE);

    NetSettings saved = settings;
    saved.port = 4567;
    ASSERT_TRUE(saved.Save(folder.Path()));
    EXPECT_EQ(NetSettings::Load(folder.Path()).port, 4567);
}

}  // namespace
