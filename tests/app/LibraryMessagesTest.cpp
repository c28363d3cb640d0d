/*
 * Checks that ALSA and JACK complaints reach stderr only when the KORVADIN_DEBUG switch is on, and
 * that an over-long reported line is cut. ComplaintsOnTheTerminal sets the switch, installs the
 * handlers, and makes both libraries fail by asking for a PCM and a server that do not exist. It
 * then returns what stderr caught.
 */
#include "app/LibraryMessages.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// What ALSA and JACK print while the program looks for a card and a server
// that are not there, as stderr shows it with the debug switch at `debug`.
std::string ComplaintsOnTheTerminal(const char* debug) {
    ::setenv("KORVADIN_DEBUG", debug, 1);
    // Installed after the switch is set, so the handlers work under the value being tested.
    LibraryMessages::Install();
    ::testing::internal::CaptureStderr();
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "korvadin-no-such-pcm", SND_PCM_STREAM_PLAYBACK, 0) == 0)
        snd_pcm_close(pcm);
    ::setenv("JACK_DEFAULT_SERVER", "korvadin-no-such-server", 1);
    jack_status_t status;
    if (jack_client_t* client = jack_client_open("korvadin-probe", JackNoStartServer, &status))
        jack_client_close(client);
    // A line three times the limit: the test expects MAX_LINE_BYTES - 1 bytes of it and a newline,
    // never MAX_LINE_BYTES in a row.
    LibraryMessages::Report(std::string(3 * LibraryMessages::MAX_LINE_BYTES, 'x').c_str());
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ::unsetenv("KORVADIN_DEBUG");
    // Installed again with the switch unset, so later tests run with the terminal output off.
    LibraryMessages::Install();
    return printed;
}

TEST(LibraryMessages, AlsaAndJackComplaintsReachTheTerminalOnlyWhenDebugAsksForThem) {
    EXPECT_EQ(ComplaintsOnTheTerminal("0"), "");

    const std::string printed = ComplaintsOnTheTerminal("1");
    EXPECT_NE(printed.find("ALSA lib "), std::string::npos) << printed;
    EXPECT_NE(printed.find("korvadin-no-such-pcm"), std::string::npos) << printed;
    EXPECT_NE(printed.find("JACK: "), std::string::npos) << printed;
    // A long line is cut.
    EXPECT_NE(printed.find(std::string(LibraryMessages::MAX_LINE_BYTES - 1, 'x') + "\n"),
              std::string::npos);
    EXPECT_EQ(printed.find(std::string(LibraryMessages::MAX_LINE_BYTES, 'x')), std::string::npos);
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
