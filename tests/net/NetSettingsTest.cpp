#include "ArchiveMaker.h"
#include "net/NetSettings.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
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

// The example "network.cfg" of the README's section for makers: the lines
// of its first code block that name the server.
std::string ReadmeExample() {
    std::ifstream readme(KORVADIN_README);
    std::string line, block;
    bool inSection = false, inBlock = false;
    while (std::getline(readme, line)) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Updates, for a maker";
        if (!inSection) continue;
        if (line.rfind("```", 0) == 0) {
            if (inBlock) break;
            inBlock = true;
            continue;
        }
        if (inBlock) block += line + "\n";
    }
    return block;
}

// A maker who copies the README's example, comments and all, gets the
// settings it describes: a "#" after a value starts a comment.
TEST(NetSettings, TheReadmesExampleReadsAsItSays) {
    const std::string example = ReadmeExample();
    ASSERT_NE(example.find("server = "), std::string::npos) << "no example in the README";
    TempFolder folder;
    WriteFile(folder / "network.cfg", example);
    const NetSettings settings = NetSettings::Load(folder.Path());
    EXPECT_EQ(settings.server, "updates.example.org");
    EXPECT_EQ(settings.port, 3000);
    EXPECT_EQ(settings.publicKey, "<64 hex digits>");
    EXPECT_EQ(settings.webSite, "http://www.example.org");
}

// What counts as a comment: a "#" that begins the line or follows a blank or
// a tab. A "#" inside a value (a web address's part) stays in it.
TEST(NetSettings, CommentsAfterValuesAndOnLinesOfTheirOwnAreLeftOut) {
    const struct {
        const char* line;
        const char* server;
    } cases[] = {
        {"server = 10.0.0.7 # the maker's server", "10.0.0.7"},
        {"server = 10.0.0.7\t# tab before the comment", "10.0.0.7"},
        {"server = 10.0.0.7#no blank: part of the value", "10.0.0.7#no blank: part of the value"},
        {"# server = 10.0.0.9", ""},
        {"   # server = 10.0.0.9", ""},
        {"server = # nothing but a comment", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TempFolder folder;
        WriteFile(folder / "network.cfg",
                  std::string(c.line) + "\nwebSite = http://example.org/#news  # the link\n");
        const NetSettings settings = NetSettings::Load(folder.Path());
        EXPECT_EQ(settings.server, c.server);
        EXPECT_EQ(settings.webSite, "http://example.org/#news");
    }
}

}  // namespace
