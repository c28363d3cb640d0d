/*
 * Checks that UpdateArchive accepts only a ZIP signed with the test keys for a version newer than
 * the running one. A fixture builds one signed archive from three items, and Check verifies bytes
 * against the public key and a running version of 0.521 unless told otherwise. The tests flip
 * single bytes, swap in unsigned, foreign or non-ZIP input, replay older versions and break the
 * key setting. Each expects refusal, and most also expect a given phrase in the error.
 */
#include "ArchiveMaker.h"
#include "net/UpdateArchive.h"
#include "net/UpdateSignature.h"

#include <gtest/gtest.h>

namespace {

const std::vector<ZipItem> ITEMS = {Executable("Korvadin", "#!/bin/sh\necho new\n"),
                                    Folder("Data/"), ZipItem{"Data/kit.kvd", "kit bytes"}};

class SignatureTest : public ::testing::Test {
protected:
    TestKeys keys;
    std::vector<unsigned char> signedArchive = MakeSignedArchive(ITEMS, "0.6", keys);

    UpdateArchive Check(const std::vector<unsigned char>& bytes,
                        const std::string& running = "0.521") {
        return UpdateArchive::FromBytes(bytes, keys.PublicHex(), running);
    }
};

TEST_F(SignatureTest, ArchiveSignedByTheMakerForANewerVersionIsAccepted) {
    // 0.6 is newer than 0.521, so this archive passes; the folder's trailing slash is gone from
    // its entry name.
    const UpdateArchive archive = Check(signedArchive);
    ASSERT_TRUE(archive.ok()) << archive.error;
    EXPECT_EQ(archive.version, "0.6");
    ASSERT_EQ(archive.entries.size(), 3u);
    EXPECT_TRUE(archive.entries[0].executable);
    EXPECT_TRUE(archive.entries[1].directory);
    EXPECT_EQ(archive.entries[1].name, "Data");
}

TEST_F(SignatureTest, AnyChangedByteBreaksTheSignature) {
    const size_t endRecord = size_t(UpdateSignature::FindEndRecord(signedArchive));
    // The ZIP end record is 22 bytes long, so the archive comment begins right after it.
    const size_t comment = endRecord + 22;
    const struct {
        const char* what;
        size_t at;
    } places[] = {
        {"a file's data", 40},
        {"the directory", endRecord - 10},
        {"the end record", endRecord + 12},
        {"the signed version", comment + 21},
        {"the signature itself", signedArchive.size() - 3},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.what);
        std::vector<unsigned char> tampered = signedArchive;
        tampered[place.at] ^= 0x01;
        // A flipped byte in the comment that drops below '0' is set to 'f' instead: '.' (0x2E)
        // flips to '/' (0x2F), which then becomes 'f'.
        if (tampered[place.at] < '0' && place.at > comment) tampered[place.at] = 'f';
        const UpdateArchive archive = Check(tampered);
        EXPECT_FALSE(archive.ok());
    }
}

TEST_F(SignatureTest, UnsignedOrForeignArchivesAreRefused) {
    const TestKeys stranger;
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* why;
    } cases[] = {
        {"no signature", MakeZip(ITEMS), "not signed"},
        {"signed by someone else", MakeSignedArchive(ITEMS, "0.6", stranger), "does not match"},
        {"not a ZIP file", std::vector<unsigned char>(300, 'x'), "not a ZIP"},
        {"empty", {}, "not a ZIP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const UpdateArchive archive = Check(c.bytes);
        EXPECT_FALSE(archive.ok());
        EXPECT_NE(archive.error.find(c.why), std::string::npos) << archive.error;
    }
}

// An archive the maker really signed, but for an older (or the same)
// version, must not be installed again as if it were an update.
TEST_F(SignatureTest, OlderSignedArchiveCannotBeReplayed) {
    // '0.52' counts as no newer than the running '0.521', just as the equal version and '0.5' do.
    for (const char* version : {"0.5", "0.521", "0.52"}) {
        SCOPED_TRACE(version);
        const UpdateArchive archive = Check(MakeSignedArchive(ITEMS, version, keys));
        EXPECT_FALSE(archive.ok());
        EXPECT_NE(archive.error.find("not newer"), std::string::npos) << archive.error;
    }
    // Claiming a newer version in the comment breaks the signature.
    std::vector<unsigned char> relabelled = MakeSignedArchive(ITEMS, "0.5", keys);
    const size_t version = size_t(UpdateSignature::FindEndRecord(relabelled)) + 22 + 21;
    // version + 2 is the '5' of '0.5', so the comment now claims '0.9' while the signature still
    // covers '0.5'.
    relabelled[version + 2] = '9';
    EXPECT_FALSE(Check(relabelled).ok());
}

TEST_F(SignatureTest, BrokenKeySettingRefusesEverything) {
    EXPECT_FALSE(UpdateArchive::FromBytes(signedArchive, "not a key", "0.521").ok());
    EXPECT_FALSE(UpdateArchive::FromBytes(signedArchive, "", "0.521").ok());
}

TEST_F(SignatureTest, ArchiveFileIsReadAndCheckedWhole) {
    TempFolder folder;
    WriteFile(folder / "Korvadin-Update.zip", signedArchive);
    EXPECT_TRUE(
        UpdateArchive::Open(folder / "Korvadin-Update.zip", keys.PublicHex(), "0.521").ok());
    EXPECT_FALSE(UpdateArchive::Open(folder / "missing.zip", keys.PublicHex(), "0.521").ok());
    ArchiveLimits small;
    // The signed archive is longer than 100 bytes, so this limit alone refuses a file that passed
    // just above.
    small.maxArchiveBytes = 100;
    EXPECT_FALSE(
        UpdateArchive::Open(folder / "Korvadin-Update.zip", keys.PublicHex(), "0.521", small).ok());
}

}  // namespace
