#include "ArchiveMaker.h"
#include "net/NetSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(NetSettings, MissingFileGivesTheBuiltInValues) {
    TempFolder folder;
    const NetSettings settings = NetSettings::Load(folder.Path());
    EXPECT_EQ(settings.server, NetSettings::DEFAULT_SERVER);
    EXPECT_EQ(settings.port, 3000);
    EXPECT_EQ(settings.publicKey, NetSettings::DEFAULT_PUBLIC_KEY);
    EXPECT_EQ(settings.webSite, NetSettings::DEFAULT_WEB_SITE);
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
