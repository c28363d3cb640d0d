// The built program started on a "KOV.dat" that selects a JACK MIDI input
// and output and a start-up kit: a pad's note played by a JACK client comes
// back out as the kit's note, and closing the program writes the file back
// byte for byte.

#include "ProgramOnDataFile.h"

namespace {

using namespace program_e2e;

TEST_F(ProgramOnDataFile, OpensTheMidiPortsAndKitOfTheFilePlaysAPadAndWritesTheFileBack) {
    JackMidiProbe probe(JackMidiProbe::UniqueName("kv-datafile"), {"pad"}, {"drum"});

    ASSERT_NO_FATAL_FAILURE(WriteKitAndDataFile(probe));

    Start();
    const std::vector<ProbeMessage> received = PlayUntilHeard(probe);
    ASSERT_FALSE(received.empty()) << "nothing came out of the program\n" << Log();
    EXPECT_EQ(received[0].bytes, (std::vector<unsigned char>{0x99, 36, 100}));

    ::kill(pid, SIGTERM);
    ASSERT_TRUE(WaitForExit(15s)) << "still running after the close request\n" << Log();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();
    EXPECT_EQ(FileBytes(dataFile), written)
        << "the data file changed on its way through the program";
    EXPECT_NE(::access((dataFile + ".bak").c_str(), F_OK), 0);
}

}  // namespace
