// Random input for the frame reader and the archive check: whatever arrives,
// nothing crashes, nothing hangs, and nothing is accepted that should not be.

#include "ArchiveMaker.h"
#include "MemoryStream.h"
#include "net/ArchiveInstall.h"
#include "net/UpdateArchive.h"
#include "net/WireProtocol.h"
#include "net/ZipDirectory.h"

#include <gtest/gtest.h>
#include <random>

namespace {

constexpr int FRAME_CASES = 3000;
constexpr int ARCHIVE_CASES = 400;

TEST(Fuzz, FrameReaderSurvivesRandomStreams) {
    std::mt19937 random(20261214);
    const std::vector<unsigned char> good = WireProtocol::EncodeTextFrame("0.6");
    for (int i = 0; i < FRAME_CASES; ++i) {
        std::vector<unsigned char> bytes;
        if (i % 2 == 0) {
            // A real frame with a few bytes changed.
            bytes = good;
            for (int flips = 1 + int(random() % 3); flips > 0; --flips)
                bytes[random() % bytes.size()] = static_cast<unsigned char>(random());
        } else {
            bytes.resize(random() % 64);
            for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
            if (bytes.size() >= 4 && random() % 2)
                std::copy(good.begin(), good.begin() + 4, bytes.begin());
        }
        MemoryStream stream(bytes);
        const size_t buffer = random() % 16;
        const WireProtocol::FrameRead read = WireProtocol::ReadFrame(stream, buffer);
        EXPECT_LE(read.data.size(), buffer);
        if (read.ok) {
            EXPECT_LE(read.length, WireProtocol::MAX_FRAME_LENGTH);
        }
    }
}

TEST(Fuzz, ArchiveCheckAndInstallSurviveDamagedArchives) {
    std::mt19937 random(1214);
    const TestKeys keys;
    const std::vector<unsigned char> zip = MakeZip({Executable("Korvadin", "#!/bin/sh\necho hi\n"),
                                                    Folder("Data/"),
                                                    {"Data/kit.kvd", "0123456789"}});
    TempFolder folder;
    int accepted = 0;
    for (int i = 0; i < ARCHIVE_CASES; ++i) {
        std::vector<unsigned char> damaged = zip;
        for (int flips = 1 + int(random() % 4); flips > 0; --flips)
            damaged[random() % damaged.size()] = static_cast<unsigned char>(random());
        if (random() % 4 == 0) damaged.resize(random() % damaged.size());
        ReadZipDirectory(damaged, 100);
        // Signed as it is, so the checks behind the signature see the damage.
        const std::vector<unsigned char> signedArchive = keys.Sign(damaged, "0.6");
        if (signedArchive.empty()) continue;
        const UpdateArchive archive =
            UpdateArchive::FromBytes(signedArchive, keys.PublicHex(), "0.521");
        if (!archive.ok()) continue;
        ++accepted;
        for (const ArchiveEntry& entry : archive.entries) EXPECT_TRUE(IsSafeEntryName(entry.name));
        ArchiveInstall install(archive, folder.Path());
        if (install.Run()) install.Finish();
    }
    // Some damage leaves the archive usable (a changed date, say).
    EXPECT_GT(accepted, 0);
}

}  // namespace
