// Notes of multi-zone pads end: every resolved note-on is followed by exactly
// one note-off of the note it sent (its channel and its chosen note), never
// before it. An audio stroke is ended at once; a key, a game button or a MIDI
// pad at its release, and at once after the note-on when the release came
// while the group still waited.

#include "EngineFixture.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// The zones play notes 60 and 61 on channels 10 and 11; zone-controlled
// output, when on, plays 70 below position 63 and 71 from it.
constexpr int HEAD_NOTE = 60;
constexpr int ZONE_NOTE_LOW = 70;
constexpr int ZONE_NOTE_HIGH = 71;
constexpr int ZONE_THRESHOLD = 63;
// Sources of the pads: MIDI notes 38 and 40, keys 'A' and 'B', buttons 1 and 2.
constexpr int FIRST_MIDI_NOTE = 38;
constexpr int FIRST_KEY = 'A';
constexpr int FIRST_BUTTON = 1;

unsigned char Byte(int value) {
    return static_cast<unsigned char>(value);
}

bool IsNoteOn(const Bytes& m) {
    return (m[0] & 0xF0) == 0x90 && m[2] > 0;
}
bool IsNoteOff(const Bytes& m) {
    return (m[0] & 0xF0) == 0x80 || ((m[0] & 0xF0) == 0x90 && m[2] == 0);
}

// How one kind of source strikes and releases a zone of a two-zone pad.
struct PadSource {
    const char* name;
    int signal;
    bool releases;  // audio strokes have no release
    int (*input)(int zone);
    Bytes (*press)(int zone, int velocity);
    Bytes (*release)(int zone);
};

int MidiZoneInput(int zone) {
    return INPUT_ID_MIDI + FIRST_MIDI_NOTE + 2 * zone;
}
Bytes MidiZoneNote(int status, int zone, int velocity) {
    return Bytes{Byte(status), Byte(FIRST_MIDI_NOTE + 2 * zone), Byte(velocity)};
}
Bytes MidiZoneHit(int zone, int velocity) {
    return MidiZoneNote(0x99, zone, velocity);
}

const PadSource SOURCES[] = {
    {"Audio", SIGNAL_AUDIO, false, [](int zone) { return INPUT_ID_AUDIO + zone; },
     [](int zone, int velocity) {
         return Bytes{0, Byte(zone), Byte(velocity)};
     },
     [](int) { return Bytes{}; }},
    {"MidiPad", SIGNAL_MIDI, true, MidiZoneInput, MidiZoneHit,
     [](int zone) { return MidiZoneNote(0x89, zone, 64); }},
    {"MidiPadReleasingWithNoteOnZero", SIGNAL_MIDI, true, MidiZoneInput, MidiZoneHit,
     [](int zone) { return MidiZoneNote(0x99, zone, 0); }},
    {"Keys", SIGNAL_KEYBOARD, true, [](int zone) { return INPUT_ID_KEYBOARD + FIRST_KEY + zone; },
     [](int zone, int) {
         return Bytes{Byte(FIRST_KEY + zone), 1, 64};
     },
     [](int zone) {
         return Bytes{Byte(FIRST_KEY + zone), 0, 0};
     }},
    {"GameButtons", SIGNAL_GAME_DEVICE, true,
     [](int zone) { return INPUT_ID_GAME_DEVICE + FIRST_BUTTON + zone; },
     [](int zone, int) {
         return Bytes{0, Byte(FIRST_BUTTON + zone), 64};
     },
     [](int zone) {
         return Bytes{0, Byte(FIRST_BUTTON + zone), 0};
     }},
};

// Reads what the engine sent, message by message, and keeps the notes that
// still sound: a note-off must end a sounding note of its channel and number.
class NoteLedger {
public:
    void Read(const std::vector<Bytes>& sent) {
        for (; next < sent.size(); ++next) {
            const Bytes& m = sent[next];
            const std::pair<int, int> key{m[0] & 0x0F, m[1]};
            if (IsNoteOn(m)) {
                ++noteOns;
                sounding.push_back(key);
            } else if (IsNoteOff(m)) {
                ++noteOffs;
                auto found = std::find(sounding.begin(), sounding.end(), key);
                if (found == sounding.end())
                    faults.push_back("note-off without a sounding note-on at message " +
                                     std::to_string(next) + Text(m));
                else
                    sounding.erase(found);
            }
        }
    }
    static std::string Text(const Bytes& m) {
        char text[32];
        std::snprintf(text, sizeof text, " (%02X %02X %02X)", m[0], m[1], m[2]);
        return text;
    }

    size_t next = 0;
    int noteOns = 0;
    int noteOffs = 0;
    std::vector<std::pair<int, int>> sounding;  // (channel, note)
    std::vector<std::string> faults;
};

class ResolvedNoteOffTest : public EngineTest {
protected:
    TrackRecord& AddPad(const PadSource& source) {
        TrackRecord& pad = AddTrigger(source.input(0));
        pad.zoneCount = 2;
        pad.inputId[1] = source.input(1);
        pad.midiNote[0] = HEAD_NOTE;
        pad.midiNote[1] = HEAD_NOTE + 1;
        pad.midiChannel[1] = 11;
        pad.ccOutput = true;
        pad.zoneControlNotes[0] = ZONE_NOTE_LOW;
        pad.zoneControlEnabled[1] = true;
        pad.zoneControlThresholds[0] = ZONE_THRESHOLD;
        pad.zoneControlNotes[1] = ZONE_NOTE_HIGH;
        return pad;
    }

    // Time passes in milliseconds with the resolver passing at every one, as
    // its thread does when a group is due.
    static void Pass(int milliseconds) {
        for (int ms = 0; ms < milliseconds; ++ms) {
            Advance(1);
            Process::OnIdle();
        }
    }

    // The notes sent, without the position control changes.
    std::vector<Bytes> Notes() const {
        std::vector<Bytes> notes;
        for (const Bytes& m : output.sent)
            if ((m[0] & 0xF0) != 0xB0) notes.push_back(m);
        return notes;
    }
};

// ---- many strokes of every kind of source ----------------------------------

class EveryStrokeEnds : public ResolvedNoteOffTest,
                        public ::testing::WithParamInterface<PadSource> {
protected:
    void Press(int zone, int velocity) {
        Send(GetParam().signal, GetParam().press(zone, velocity));
    }
    void Release(int zone) {
        if (GetParam().releases) Send(GetParam().signal, GetParam().release(zone));
    }
    // A long hold: the stroke's note still sounds just before the release.
    void HoldThenRelease(int milliseconds, std::initializer_list<int> zones) {
        Pass(milliseconds);
        ledger.Read(output.sent);
        if (GetParam().releases) {
            EXPECT_FALSE(ledger.sounding.empty()) << "the note ended before its release";
        }
        for (int zone : zones) {
            Release(zone);
            Pass(2);
        }
    }

    NoteLedger ledger;
};

TEST_P(EveryStrokeEnds, QuickTapsAndLongHoldsManyTimes) {
    TrackRecord& pad = AddPad(GetParam());
    pad.preGainOffset[1] = 20;  // keys and buttons: the rim plays a little louder
    const int waitTimes[] = {10, 20, 30};
    constexpr int STROKES = 150;
    int resolved = 0;
    for (int stroke = 0; stroke < STROKES; ++stroke) {
        SCOPED_TRACE("stroke " + std::to_string(stroke));
        pad.waitTime = waitTimes[stroke % 3];
        pad.zoneControlledOutput = stroke % 4 < 2;
        const int velocity = 30 + stroke * 37 % 90;
        switch (stroke % 6) {
            case 0:  // head and rim together, held long
                Press(0, velocity);
                Advance(1);
                Press(1, velocity / 3);
                HoldThenRelease(200, {0, 1});
                resolved += 1;
                break;
            case 1:  // the head alone, a quick tap released inside the wait
                Press(0, velocity);
                Pass(1);
                Release(0);
                Pass(pad.waitTime + 5);
                resolved += 1;
                break;
            case 2:  // the rim alone, held past the wait
                Press(1, velocity);
                HoldThenRelease(250, {1});
                resolved += 1;
                break;
            case 3:  // head and rim, quick taps
                Press(0, velocity);
                Press(1, velocity);
                Pass(1);
                Release(0);
                Release(1);
                resolved += 1;
                break;
            case 4:  // the head tapped, the rim pressed inside the wait
                Press(0, velocity);
                Pass(1);
                Release(0);
                Pass(1);
                Press(1, velocity / 2);
                Pass(1);
                Release(1);
                resolved += 1;
                break;
            case 5:  // the rim held while the head is tapped
                Press(1, velocity);
                Pass(pad.waitTime + 1);
                Press(0, velocity);
                Pass(1);
                Release(0);
                HoldThenRelease(100, {1});
                resolved += 2;
                break;
        }
        Pass(100);
        ledger.Read(output.sent);
        EXPECT_TRUE(ledger.sounding.empty()) << "a note still sounds after the stroke";
    }
    ledger.Read(output.sent);
    std::printf("%s, %d strokes: %d note-ons, %d note-offs\n", GetParam().name, STROKES,
                ledger.noteOns, ledger.noteOffs);
    EXPECT_TRUE(ledger.faults.empty()) << ledger.faults.front();
    EXPECT_EQ(ledger.noteOns, resolved);
    EXPECT_EQ(ledger.noteOffs, ledger.noteOns);
    if (!GetParam().releases) {
        // An audio stroke's note-off follows its note-on at once.
        const std::vector<Bytes> notes = Notes();
        for (size_t i = 0; i < notes.size(); i += 2) {
            ASSERT_LT(i + 1, notes.size());
            EXPECT_TRUE(IsNoteOn(notes[i]));
            EXPECT_EQ(notes[i + 1], (Bytes{Byte(0x80 | (notes[i][0] & 0x0F)), notes[i][1], 0}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, EveryStrokeEnds, ::testing::ValuesIn(SOURCES),
                         [](const auto& info) { return std::string(info.param.name); });

// As a drummer meets it: a two-zone audio pad, head and rim,
// note-offs on as on every new track, struck 150 times.
TEST_F(ResolvedNoteOffTest, TwoZoneAudioPadStruck150TimesEndsEveryNote) {
    const PadSource& audio = SOURCES[0];
    AddPad(audio);
    NoteLedger ledger;
    for (int stroke = 0; stroke < 150; ++stroke) {
        Send(SIGNAL_AUDIO, audio.press(0, 100));
        Send(SIGNAL_AUDIO, audio.press(1, 20 + stroke % 60));
        Pass(120);
    }
    ledger.Read(output.sent);
    std::printf("two-zone audio pad, 150 strokes: %d note-ons, %d note-offs\n", ledger.noteOns,
                ledger.noteOffs);
    EXPECT_EQ(ledger.noteOns, 150);
    EXPECT_EQ(ledger.noteOffs, 150);
    EXPECT_TRUE(ledger.faults.empty());
}

// ---- what each note-off carries and when it leaves -------------------------

TEST_F(ResolvedNoteOffTest, NoteOffCarriesTheResolvedNoteAndLeavesAtTheRightMoment) {
    const PadSource& midi = SOURCES[1];
    const PadSource& keys = SOURCES[3];
    struct Case {
        const char* name;
        const PadSource* source;
        void (*play)(TrackRecord& pad, const PadSource& source, const std::vector<Bytes>& sent);
        std::vector<Bytes> notes;
    };
    const Case cases[] = {
        {"a key tapped inside the wait ends after the resolved note-on, not before",
         &keys,
         [](TrackRecord& pad, const PadSource& s, const std::vector<Bytes>& sent) {
             pad.waitTime = 20;
             Send(s.signal, s.press(0, 64));
             Pass(1);
             Send(s.signal, s.release(0));
             Pass(18);
             EXPECT_TRUE(sent.empty()) << "nothing leaves before the wait is over";
             Pass(1);
         },
         {{0x99, 60, 64}, {0x89, 60, 0}}},
        {"the note-off has the winner's channel and the position's note",
         &keys,
         [](TrackRecord& pad, const PadSource& s, const std::vector<Bytes>&) {
             pad.zoneControlledOutput = true;
             Send(s.signal, s.press(1, 64));  // the rim alone: position 127
             Pass(pad.waitTime);
             Pass(50);
             Send(s.signal, s.release(1));
         },
         {{0x9A, 71, 64}, {0x8A, 71, 0}}},
        {"a stroke on both zones ends with the last of its releases, in its form",
         &midi,
         [](TrackRecord&, const PadSource&, const std::vector<Bytes>& sent) {
             Midi({0x99, 38, 100});
             Midi({0x99, 40, 50});
             Pass(30);
             Midi({0x99, 38, 0});
             EXPECT_EQ(sent.size(), 2u) << "position and note-on only: the rim is still held";
             Pass(30);
             Midi({0x99, 40, 0});
         },
         {{0x99, 60, 100}, {0x99, 60, 0}}},
        {"a zone struck again before its release lets its note go just before the next",
         &midi,
         [](TrackRecord& pad, const PadSource&, const std::vector<Bytes>&) {
             pad.zoneControlledOutput = true;
             Midi({0x99, 38, 100});  // head alone: note 70
             Pass(pad.waitTime + 100);
             Midi({0x99, 38, 90});
             Midi({0x99, 40, 90});  // both, equal: position 127, note 71
             Pass(50);
             Midi({0x89, 38, 0});
             Midi({0x89, 40, 0});
         },
         {{0x99, 70, 100}, {0x89, 70, 0}, {0x99, 71, 90}, {0x89, 71, 0}}},
        {"the winner's note-offs switched off: no note-off",
         &keys,
         [](TrackRecord& pad, const PadSource& s, const std::vector<Bytes>&) {
             pad.noteOff[0] = false;
             Send(s.signal, s.press(0, 64));
             Pass(pad.waitTime + 10);
             Send(s.signal, s.release(0));
         },
         {{0x99, 60, 64}}},
        {"a cut-off stroke sends no note and no note-off",
         &midi,
         [](TrackRecord& pad, const PadSource&, const std::vector<Bytes>&) {
             pad.cutOffHigh[0] = 80;
             Midi({0x99, 38, 100});
             Midi({0x99, 40, 10});
             Pass(30);
             Midi({0x89, 38, 0});
             Midi({0x89, 40, 0});
         },
         {}},
        {"the release of a press dropped as a retrigger sends nothing",
         &keys,
         [](TrackRecord& pad, const PadSource& s, const std::vector<Bytes>&) {
             pad.retriggerTime[0] = 200;
             Send(s.signal, s.press(0, 64));
             Pass(pad.waitTime + 10);
             Send(s.signal, s.release(0));
             Pass(20);
             Send(s.signal, s.press(0, 64));  // inside the mask
             Pass(pad.waitTime + 10);
             Send(s.signal, s.release(0));
         },
         {{0x99, 60, 64}, {0x89, 60, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TrackRecord& pad = AddPad(*c.source);
        c.play(pad, *c.source, output.sent);
        EXPECT_EQ(Notes(), c.notes);
    }
}

}  // namespace
