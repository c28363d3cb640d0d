/*
 * Tests ReceiveUpdateArchive against a scripted MemoryStream holding an int32 total, then chunks
 * that are each an int32 length followed by bytes. Run builds that input and records what the
 * total, progress and received hooks report. It also checks that the download command is the only
 * thing written back. The tests compare the archive with the bytes sent and look for a leftover
 * .part file. A table test covers DownloadTimes, and one test checks that a failed command write
 * counts as a lost connection.
 */
#include "ArchiveMaker.h"
#include "MemoryStream.h"
#include "net/DownloadTimes.h"
#include "net/UpdateDownload.h"
#include "net/WireProtocol.h"

#include <gtest/gtest.h>

namespace {

struct Chunk {
    int32_t length;
    size_t bytes;  // how many bytes actually follow (fewer: the server closed)
};

struct DownloadCase {
    const char* what;
    int32_t total;
    std::vector<Chunk> chunks;
    bool complete;
    bool socketError;
    std::vector<int> posts;
};

class DownloadTest : public ::testing::Test {
protected:
    // Chunk bytes count up from 0 and wrap after 255, and each one is kept in sent, so the written
    // archive can be compared byte for byte.
    DownloadOutcome Run(const DownloadCase& c) {
        MemoryStream stream;
        stream.AppendInt32(c.total);
        unsigned char next = 0;
        for (const Chunk& chunk : c.chunks) {
            stream.AppendInt32(chunk.length);
            for (size_t i = 0; i < chunk.bytes; ++i) {
                stream.input.push_back(next);
                sent.push_back(next++);
            }
        }
        DownloadHooks hooks;
        hooks.total = [this](int32_t total) { announced = total; };
        hooks.progress = [this](int percent) { posts.push_back(percent); };
        hooks.received = [this](int32_t bytes) { received.push_back(bytes); };
        const DownloadOutcome outcome = ReceiveUpdateArchive(stream, archive, hooks);
        // The client's request must be exactly one byte, the download command.
        EXPECT_EQ(stream.output, std::vector<unsigned char>{WireProtocol::CMD_DOWNLOAD});
        return outcome;
    }

    TempFolder folder;
    const std::string archive = folder / "Korvadin-Update.zip";
    std::vector<unsigned char> sent;
    std::vector<int> posts;
    std::vector<int32_t> received;
    int32_t announced = -99;
};

TEST_F(DownloadTest, ChunksUpToTheTotalMakeTheArchive) {
    const DownloadOutcome outcome =
        Run({"", 1000, {{300, 300}, {300, 300}, {400, 400}}, true, false, {}});
    EXPECT_TRUE(outcome.complete);
    EXPECT_EQ(announced, 1000);
    // Percentages follow the bytes: 0 comes before any chunk, then 300, 600 and 1000 of 1000 give
    // 30, 60 and 100, while received reports running totals.
    EXPECT_EQ(posts, (std::vector<int>{0, 30, 60, 100}));
    EXPECT_EQ(received, (std::vector<int32_t>{300, 600, 1000}));
    const std::string written = ReadFile(archive);
    EXPECT_EQ(std::vector<unsigned char>(written.begin(), written.end()), sent);
    EXPECT_FALSE(FileExists(archive + ".part"));
}

// The progress window's times from the bytes and their rate: a transfer
// still under way never shows 0:00:00 to go.
TEST(DownloadTimes, FollowTheBytesAndTheirRate) {
    struct Case {
        const char* what;
        int64_t elapsedMs, received, total;
        const char *elapsed, *estimated, *remaining;
        int64_t sinceLastByteMs = 0;
    };
    // Estimated and remaining round up, while elapsed rounds down. For example, 40 % in 1.5 s
    // estimates 3.75 s, shown as 0:00:04, with 2.25 s to go, shown as 0:00:03; a tenth in 25 min
    // estimates 250 min. A gap of 2999 ms since the last byte still gives estimates, but 3000 ms
    // makes them unknown.
    const Case cases[] = {
        {"before the first byte", 800, 0, 2000000, "0:00:00", "unknown", "unknown"},
        {"a fifth in 300 ms", 300, 400000, 2000000, "0:00:00", "0:00:02", "0:00:02"},
        {"40 % in 1.5 s", 1500, 800000, 2000000, "0:00:01", "0:00:04", "0:00:03"},
        {"half in 20 min", 1200000, 1000, 2000, "0:20:00", "0:40:00", "0:20:00"},
        {"a tenth in 25 min", 1500000, 100, 1000, "0:25:00", "4:10:00", "3:45:00"},
        {"the last byte", 2600, 2000000, 2000000, "0:00:02", "0:00:03", "0:00:00"},
        {"all at once", 0, 2000000, 2000000, "0:00:00", "0:00:00", "0:00:00"},
        // Half of a 3 MB archive, then nothing: the time goes on, the end is unknown.
        {"half, then a pause under the stall", 4000, 1500000, 3000000, "0:00:04", "0:00:08",
         "0:00:04", 2999},
        {"half, then stalled", 5000, 1500000, 3000000, "0:00:05", "unknown", "unknown", 3000},
        {"half, stalled 28 s", 29000, 1500000, 3000000, "0:00:29", "unknown", "unknown", 28000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DownloadTimes times =
            DownloadTimes::Of(c.elapsedMs, c.received, c.total, c.sinceLastByteMs);
        EXPECT_EQ(FormatDownloadTime(times.elapsed), c.elapsed);
        EXPECT_EQ(FormatDownloadTime(times.estimated), c.estimated);
        EXPECT_EQ(FormatDownloadTime(times.remaining), c.remaining);
    }
}

TEST_F(DownloadTest, EmptyTotalGivesAnEmptyArchive) {
    // A total of 0 needs no chunk and still leaves an empty archive file.
    const DownloadOutcome outcome = Run({"", 0, {}, true, false, {}});
    EXPECT_TRUE(outcome.complete);
    EXPECT_TRUE(FileExists(archive));
    EXPECT_EQ(ReadFile(archive), "");
}

// A chunk of length 0 ends the transfer: what arrived becomes the archive,
// which the archive check then judges (and refuses when it is short).
TEST_F(DownloadTest, EmptyChunkEndsTheTransferWithWhatArrived) {
    const DownloadOutcome outcome = Run({"", 1000, {{300, 300}, {0, 0}}, true, false, {}});
    EXPECT_TRUE(outcome.complete);
    // Only 300 of 1000 bytes arrived, so the posts stop at 30 and the outcome is complete yet
    // marked as ended early.
    EXPECT_TRUE(outcome.endedEarly);
    EXPECT_EQ(posts, (std::vector<int>{0, 30}));
    const std::string written = ReadFile(archive);
    EXPECT_EQ(std::vector<unsigned char>(written.begin(), written.end()), sent);
    EXPECT_FALSE(FileExists(archive + ".part"));
}

// Every broken or hostile answer ends the download and leaves no archive,
// not even one from before.
TEST_F(DownloadTest, BadSizesAndLostConnectionsLeaveNoArchive) {
    // Only the two cases where the input runs out mark a socket error. The others are refused
    // sizes: 701 when 700 are outstanding, a negative chunk or total, and a total too large for
    // any update.
    const DownloadCase cases[] = {
        {"chunk longer than outstanding", 1000, {{300, 300}, {701, 0}}, false, false, {}},
        {"negative chunk", 1000, {{-1, 0}}, false, false, {}},
        {"negative total", -5, {}, false, false, {}},
        {"total beyond any update", 0x7FFFFFF0, {}, false, false, {}},
        {"closed inside a chunk", 1000, {{300, 300}, {300, 120}}, false, true, {}},
        {"closed before a chunk length", 1000, {{300, 300}}, false, true, {}},
    };
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // An older archive is put in place each time, so the test shows that a failed download
        // removes it too; sent is cleared because Run appends to it.
        WriteFile(archive, std::string("an older archive"));
        sent.clear();
        const DownloadOutcome outcome = Run(c);
        EXPECT_FALSE(outcome.complete);
        EXPECT_EQ(outcome.socketError, c.socketError);
        EXPECT_FALSE(outcome.error.empty());
        EXPECT_FALSE(FileExists(archive));
        EXPECT_FALSE(FileExists(archive + ".part"));
    }
}

TEST(DownloadCommand, FailedCommandWriteIsAConnectionFailure) {
    TempFolder folder;
    MemoryStream stream;
    // With failWrites the command write fails, and that alone ends the download as a socket error.
    stream.failWrites = true;
    const DownloadOutcome outcome = ReceiveUpdateArchive(stream, folder / "a.zip", {});
    EXPECT_FALSE(outcome.complete);
    EXPECT_TRUE(outcome.socketError);
}

}  // namespace
