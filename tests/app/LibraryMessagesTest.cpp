#include "app/LibraryMessages.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

class LibraryMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("KORVADIN_DEBUG", "0", 1);
        LibraryMessages::Install();
        LibraryMessages::TakePending();
    }
};

bool AnyStartsWith(const std::vector<std::string>& lines, const std::string& start,
                   const std::string& holding) {
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0 && line.find(holding) != std::string::npos) return true;
    return false;
}

TEST_F(LibraryMessagesTest, AlsaAndJackComplaintsAreKeptForTheStatusLog) {
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "korvadin-no-such-pcm", SND_PCM_STREAM_PLAYBACK, 0) == 0)
        snd_pcm_close(pcm);
    ::setenv("JACK_DEFAULT_SERVER", "korvadin-no-such-server", 1);
    jack_status_t status;
    if (jack_client_t* client = jack_client_open("korvadin-probe", JackNoStartServer, &status))
        jack_client_close(client);

    const std::vector<std::string> lines = LibraryMessages::TakePending();
    EXPECT_TRUE(AnyStartsWith(lines, "ALSA lib ", "korvadin-no-such-pcm"));
    EXPECT_TRUE(AnyStartsWith(lines, "JACK: ", ""));
    EXPECT_TRUE(LibraryMessages::TakePending().empty()) << "each line is picked up once";
}

TEST_F(LibraryMessagesTest, AFloodKeepsTheNewestLinesAndCutsLongOnes) {
    const int sent = LibraryMessages::MAX_LINES + 10;
    for (int i = 0; i < sent; ++i) LibraryMessages::Keep(("line " + std::to_string(i)).c_str());
    const std::string longLine(3 * LibraryMessages::MAX_LINE_BYTES, 'x');
    LibraryMessages::Keep(longLine.c_str());

    const std::vector<std::string> lines = LibraryMessages::TakePending();
    ASSERT_EQ(lines.size(), size_t(LibraryMessages::MAX_LINES));
    EXPECT_EQ(lines.front(), "line " + std::to_string(sent + 1 - LibraryMessages::MAX_LINES));
    EXPECT_EQ(lines[lines.size() - 2], "line " + std::to_string(sent - 1));
    EXPECT_EQ(lines.back(), std::string(LibraryMessages::MAX_LINE_BYTES - 1, 'x'));
}

TEST(LibraryMessagesSwitch, OnlyANonZeroDebugValueAsksForTheTerminal) {
    const struct {
        const char* value;
        bool wanted;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            ::setenv("KORVADIN_DEBUG", c.value, 1);
        else
            ::unsetenv("KORVADIN_DEBUG");
        EXPECT_EQ(LibraryMessages::DebugOutputWanted(), c.wanted);
    }
    ::unsetenv("KORVADIN_DEBUG");
}

}  // namespace
