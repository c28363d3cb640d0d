// The sample library's folder walk over sample sets the tests lay out.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SoundFiles.h"
#include "tests/engine/MessageRecorder.h"
#include "playback/SampleLibrary.h"
#include "playback/SamplePlayer.h"

namespace {

// Members are built in declaration order, so the bank exists before the library that is given its
// address, and the temporary folder before any set is laid out in it.
class SampleSets : public testing::Test {
protected:
    // A set folder below the samples folder, with a description when `text` is given.
    std::string Set(const std::string& relative, const char* text,
                    size_t size = std::string::npos) {
        const std::string path = folder / ("Samples/" + relative);
        // Creates every missing level, so "Kick/Room" makes both "Kick" and "Room".
        std::filesystem::create_directories(path);
        if (text != nullptr) {
            // Binary mode writes the bytes unchanged: "\r\n" stays two bytes and zero bytes are
            // kept.
            std::ofstream file(path + "/Sample.txt", std::ios::binary);
            // With no size the text ends at its first zero byte; an explicit size lets a
            // description that holds zero bytes be written whole, as in the 14-byte case below.
            file.write(text,
                       size == std::string::npos ? std::char_traits<char>::length(text) : size);
        }
        return path;
    }
    TempFolder folder;
    MessageRecorder messages;
    SamplePlayer bank{&messages, 48000};
    SampleLibrary library{&bank};
};

TEST_F(SampleSets, OnlyFoldersWithADescriptionAreSetsNestedOnesToo) {
    const std::string kick = Set("Kick", "Kick 1\r\nA deep kick\n");
    // A folder without a description is no set, though its sibling and its own subfolder are.
    Set("Snare", nullptr);
    const std::string inner = Set("Kick/Room", "Kick room\n");
    const std::string hidden = Set(".Hats", "Hats");
    library.folder = wxString::FromUTF8(folder / "Samples");
    wxArrayString sets = library.GetSampleFolders();
    std::vector<std::string> found;
    for (const wxString& s : sets) found.push_back(s.utf8_string());
    // Sorting makes the check independent of walk order: '.' sorts before 'K', and the "Kick" path
    // is a prefix of "Kick/Room", giving hidden, kick, inner.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{hidden, kick, inner}));
    wxArrayString names = library.GetSampleNames();
    std::vector<std::string> sorted;
    for (const wxString& n : names) sorted.push_back(n.utf8_string());
    std::sort(sorted.begin(), sorted.end());
    // Each name is the description's first line, without its line ending: "Kick 1\r\n..." gives
    // "Kick 1".
    EXPECT_EQ(sorted, (std::vector<std::string>{"Hats", "Kick 1", "Kick room"}));
    EXPECT_EQ(library.FindFolderByName("Kick 1").utf8_string(), kick);
    EXPECT_EQ(library.FindFolderByName("Nothing"), "");
}

TEST_F(SampleSets, NamesInEveryEncodingAndShape) {
    struct Case {
        const char* name;
        std::string bytes;
        wxString expected;
    } cases[] = {
        {"plain", "Toms", "Toms"},
        {"empty", "", ""},
        {"utf8 with mark", "\xEF\xBB\xBFGro\xC3\x9F\nx", wxString::FromUTF8("Gro\xC3\x9F")},
        {"latin1", "Caf\xE9 kit\n", wxString::FromUTF8("Caf\xC3\xA9 kit")},
        {"utf16le",
         std::string("\xFF\xFE"
                     "R\0i\0d\0e\0\n\0x\0",
                     14),
         "Ride"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "empty" case writes a zero-byte description, which still makes the folder a set and
        // reads as "".
        const std::string set = Set(c.name, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(SampleLibrary::ReadSampleText(wxString::FromUTF8(set)), c.expected);
    }
    // A folder that does not exist reads as an empty name.
    EXPECT_EQ(SampleLibrary::ReadSampleText(wxString::FromUTF8(folder / "none")), "");
}

TEST_F(SampleSets, SharedNameFindsTheFirstSetAndAMissingFolderGivesNothing) {
    library.folder = wxString::FromUTF8(folder / "Samples");
    // A samples folder that does not exist yet gives an empty list.
    EXPECT_TRUE(library.GetSampleFolders().empty());  // no samples folder yet
    Set("A", "Same");
    Set("B", "Same");
    const wxArrayString sets = library.GetSampleFolders();
    ASSERT_EQ(sets.size(), 2u);
    // Two sets named "Same": the lookup returns the one listed first by the scan.
    EXPECT_EQ(library.FindFolderByName("Same"), sets[0]);
    // A changed samples folder takes effect at the next scan.
    library.folder = wxString::FromUTF8(folder / "Samples/B");
    EXPECT_TRUE(library.GetSampleFolders().empty());  // the folder itself is not below itself
}

TEST_F(SampleSets, LinkBackUpTheTreeEndsTheWalk) {
    const std::string set = Set("Loop", "Loop");
    // A link from inside a set back to the samples folder; the walk lists the one set once.
    std::filesystem::create_directory_symlink(folder / "Samples", set + "/up");
    library.folder = wxString::FromUTF8(folder / "Samples");
    EXPECT_EQ(library.GetSampleFolders().size(), 1u);
}

TEST_F(SampleSets, PlaySampleStartsTheNumberedWaveOfTheSet) {
    const std::string set = Set("Clap", "Clap");
    ASSERT_TRUE(WriteWave(set + "/Sample3.wav", 48000, 1, RampFrames(4800, 1)));
    library.PlaySample(wxString::FromUTF8(set), 3);
    // A second start of the same file adds a voice.
    library.PlaySample(wxString::FromUTF8(set), 3);
    EXPECT_EQ(bank.ActiveVoices(), 2);  // the other voices of the file keep playing
    // No "Sample4.wav" exists, so this start gives one message with the path built from the set
    // and the number.
    library.PlaySample(wxString::FromUTF8(set), 4);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Cannot locate file: " + set + "/Sample4.wav");
}

}  // namespace
