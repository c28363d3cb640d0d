// Process::Send: readiness, the mapping of every source to its tracks, the
// MIDI input channel filter, MIDI thru, errors, and the Input and monitor lines.

#include "EngineFixture.h"

#include <atomic>
#include <thread>

namespace {

// Cases that loop call SetUp again, which brings back a ready engine, an empty store with the
// option defaults and the clock at START_TIME.
class DispatchTest : public EngineTest {};

// The track matches the hit and both windows are shown, yet nothing may be played or posted:
// readiness is checked before matching and before both logs.
TEST_F(DispatchTest, SignalsBeforeReadyLeaveNoTrace) {
    AddTrigger(MidiInput(0, 36));
    outlet.statusShown = outlet.monitorShown = true;
    Process::ready = false;
    Midi({0x99, 36, 100});
    EXPECT_TRUE(output.sent.empty());
    EXPECT_TRUE(outlet.statusLines.empty());
    EXPECT_TRUE(outlet.monitorLines.empty());
}

TEST_F(DispatchTest, MidiNoteOnPlaysTheZoneNoteOnItsChannel) {
    TrackRecord& track = AddTrigger(MidiInput(2, 50));
    // Channels count from 1: channel 3 comes out as status 0x92, low nibble 2. Note 36 is the zone
    // note AddTriggerTrack gives the track, and the velocity passes unchanged.
    track.midiChannel[0] = 3;
    Midi({0x90, 50, 100}, 2);
    Midi({0x90, 50, 100}, 1);  // another port: another input
    ASSERT_EQ(output.sent.size(), 1u);
    EXPECT_EQ(output.sent[0], (Bytes{0x92, 36, 100}));
}

TEST_F(DispatchTest, EachSourceReachesTheZoneWithItsInputId) {
    struct Case {
        const char* name;
        int signal;
        int inputId;
        Bytes message;
        Bytes played;
    };
    // Layouts: MIDI is status, note, velocity; audio is device, channel, velocity; game devices
    // are device, button number or axis letter, value; keys are key code, 1 for down, velocity.
    // Each plays note 36 on channel 10 with its own velocity.
    const Case cases[] = {
        {"midi", SIGNAL_MIDI, MidiInput(0, 40), {0x90, 40, 90}, {0x99, 36, 90}},
        {"audio", SIGNAL_AUDIO, AudioInput(1, 3), {1, 3, 77}, {0x99, 36, 77}},
        {"button", SIGNAL_GAME_DEVICE, GameInput(1, 5), {1, 5, 64}, {0x99, 36, 64}},
        {"axis", SIGNAL_GAME_DEVICE, GameInput(0, 'Y'), {0, 'Y', 33}, {0x99, 36, 33}},
        {"key", SIGNAL_KEYBOARD, KeyInput(65), {65, 1, 64}, {0x99, 36, 64}},
    };
    for (const Case& c : cases) {
        SetUp();
        // With the note-off off only the note-on is sent, also for audio, whose note-off would
        // otherwise follow at once.
        AddTrigger(c.inputId).noteOff[0] = false;
        Send(c.signal, c.message);
        ASSERT_EQ(output.sent.size(), 1u) << c.name;
        EXPECT_EQ(output.sent[0], c.played) << c.name;
        output.sent.clear();
    }
}

// A MIDI input slot so far out that port x 1000 leaves the int range names no
// input: its hits, releases and controller moves reach no track and are not
// learned (2^29 x 1000 wrapped around to port 0's InputIds), and are still
// shown as what arrived.
TEST_F(DispatchTest, PortsBeyondEveryInputIdReachNoTrack) {
    // Negative ports, and ports whose note 127 would give an InputId past INT32_MAX, are refused,
    // down to the extremes of int.
    const int ports[] = {1 << 29, -(1 << 29), INT32_MAX, INT32_MIN, INT32_MAX / 1000};
    for (int port : ports) {
        SCOPED_TRACE(port);
        SetUp();
        AddTrigger(MidiInput(0, 38));
        AddMidiCC(MidiInput(0, 7), 7);
        outlet.statusShown = outlet.monitorShown = true;
        Midi({0x99, 38, 100}, port);
        Midi({0x89, 38, 0}, port);
        Midi({0xB9, 7, 64}, port);
        EXPECT_TRUE(output.sent.empty());
        // Refused only for tracks: each of the three messages still posts one input line and one
        // monitor line.
        EXPECT_EQ(outlet.Lines(STATUS_KIND_INPUT).size(), 3u);
        EXPECT_EQ(outlet.monitorLines.size(), 3u);

        // Set to -1 first, so an unchanged value shows the call wrote nothing, neither an InputId
        // nor 0.
        Process::learnedInputId = -1;
        Process::LearnCapture(SIGNAL_MIDI, "Pads", port, {0x99, 38, 100});
        EXPECT_EQ(Process::learnedInputId, -1);
    }
    // The last port whose InputIds still fit is an ordinary input.
    SetUp();
    // INPUT_ID_MIDI + last * INPUT_ID_DEVICE_STEP + 127 must stay within INT32_MAX; integer
    // division rounds down to the largest such port.
    const int last = (INT32_MAX - INPUT_ID_MIDI - 127) / INPUT_ID_DEVICE_STEP;
    AddTrigger(INPUT_ID_MIDI + last * INPUT_ID_DEVICE_STEP + 38).noteOff[0] = false;
    Midi({0x99, 38, 100}, last);
    EXPECT_EQ(output.sent.size(), 1u);
}

// AddTriggerTrack gives the second track note 37, so 36 before 37 shows both tracks play, lowest
// number first.
TEST_F(DispatchTest, OneInputOnTwoTracksPlaysBothLowestFirst) {
    AddTrigger(MidiInput(0, 36));
    AddTrigger(MidiInput(0, 36));
    Midi({0x99, 36, 100});
    ASSERT_EQ(output.sent.size(), 2u);
    EXPECT_EQ(output.sent[0][1], 36);
    EXPECT_EQ(output.sent[1][1], 37);
}

TEST_F(DispatchTest, ZonesBeyondTheZoneCountAreNotMatched) {
    // Zone 1 listens to 0 and zone 2 (index 1) gets the input, but zone 2 lies past the track's
    // zone count.
    TrackRecord& track = AddTrigger(0);
    track.inputId[1] = MidiInput(0, 60);
    Midi({0x99, 60, 100});
    EXPECT_TRUE(output.sent.empty());
}

TEST_F(DispatchTest, NoteOnOnASwitchedOffChannelLeavesNoTrace) {
    AddTrigger(MidiInput(0, 36));
    store->midiThru = true;
    // Indexed by channel from 1: index 10 is channel 10, the channel of status 0x99.
    store->midiInputChannels[10] = false;
    outlet.statusShown = outlet.monitorShown = true;
    Midi({0x99, 36, 100});
    Midi({0x99, 99, 100});  // unmatched: not passed thru either
    EXPECT_TRUE(output.sent.empty());
    EXPECT_TRUE(outlet.statusLines.empty());
    EXPECT_TRUE(outlet.monitorLines.empty());
}

TEST_F(DispatchTest, BrokenMessagesOnASwitchedOffChannelReachNotEvenTheMonitor) {
    struct Case {
        Bytes message;
        bool listed;  // in the MIDI monitor
    };
    // Each unlisted case is on channel 10 and broken by length or by a data byte above 127, and
    // leaves no line at all; the listed cases are not held back by the channel switch, so the
    // monitor shows them though none is played or logged.
    const Case cases[] = {
        {{0x99}, false},           {{0x89, 36}, false}, {{0xA9, 36, 200}, false},
        {{0xB9, 4, 30, 1}, false}, {{0x90, 36}, true},  // channel 1 is on: listed, not played
        {{0xC9, 5, 1}, true},                           // program change: no channel switch
        {{0xF8, 1}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        AddTrigger(MidiInput(0, 36));
        store->midiThru = true;
        store->midiInputChannels[10] = false;
        outlet.statusShown = outlet.monitorShown = true;
        Midi(c.message);
        EXPECT_TRUE(output.sent.empty());
        EXPECT_TRUE(outlet.statusLines.empty());
        EXPECT_EQ(outlet.monitorLines.size(), c.listed ? 1u : 0u) << static_cast<int>(c.message[0]);
    }
}

TEST_F(DispatchTest, UnmatchedMessagesPassThruOnlyWithMidiThru) {
    struct Case {
        bool thru;
        Bytes message;
        bool passed;
    };
    // Thru passes the message byte for byte, and only when midiThru is on; each case gives one
    // monitor line either way.
    const Case cases[] = {
        {false, {0x90, 70, 100}, false}, {true, {0x90, 70, 100}, true}, {true, {0x80, 70, 0}, true},
        {true, {0xA5, 70, 30}, true},                               // aftertouch: no track takes it
        {true, {0xB0, 7, 30}, true},     {true, {0xC0, 5}, false},  // program change: monitor only
        {true, {0xE0, 0, 64}, false},                               // pitch bend: monitor only
    };
    for (const Case& c : cases) {
        SetUp();
        store->midiThru = c.thru;
        outlet.monitorShown = true;
        Midi(c.message);
        if (c.passed) {
            ASSERT_EQ(output.sent.size(), 1u);
            EXPECT_EQ(output.sent[0], c.message);
        } else {
            EXPECT_TRUE(output.sent.empty());
        }
        EXPECT_EQ(outlet.monitorLines.size(), 1u);
        output.sent.clear();
    }
}

TEST_F(DispatchTest, AHitDroppedAsRetriggerIsNotPassedThru) {
    AddTrigger(MidiInput(0, 36)).noteOff[0] = false;
    store->midiThru = true;
    Midi({0x99, 36, 100});
    // 1 ms later the hit is inside the default retrigger mask and dropped; being matched, it is
    // not passed thru either.
    Advance(1);
    Midi({0x99, 36, 100});  // inside the mask
    EXPECT_EQ(output.sent.size(), 1u);
}

TEST_F(DispatchTest, ControlChangeTakenByAMidiCCTrackIsNotPassedThru) {
    AddMidiCC(MidiInput(0, 4), 4);
    store->midiThru = true;
    Midi({0xB0, 4, 30});
    // Only the unchanged incoming message is ruled out; what the MidiCC track itself sends may be
    // there.
    for (const Bytes& sent : output.sent)
        EXPECT_NE(sent, (Bytes{0xB0, 4, 30})) << "passed thru although taken";
}

TEST_F(DispatchTest, NoteOffIsSentOnceInTheFormItArrivedIn) {
    AddTrigger(MidiInput(0, 36));
    Midi({0x99, 36, 100});
    // A velocity-0 note-on releases the note and is sent as it came.
    Midi({0x99, 36, 0});
    Midi({0x89, 36, 0});  // already sent
    // Past the retrigger mask, so the next hit plays.
    Advance(100);
    Midi({0x99, 36, 100});
    Midi({0x89, 36, 64});
    // Note-on, velocity-0 note-on, note-on, 0x89 note-off: the 0x89 after the first release sends
    // nothing, and the release velocity 64 goes out as 0.
    ASSERT_EQ(output.sent.size(), 4u);
    EXPECT_EQ(output.sent[1], (Bytes{0x99, 36, 0}));
    EXPECT_EQ(output.sent[3], (Bytes{0x89, 36, 0}));
}

TEST_F(DispatchTest, ReleasesOfKeysButtonsAndAxesSendTheLongNoteOff) {
    struct Case {
        int signal;
        int inputId;
        Bytes press;
        Bytes release;
    };
    // A key release has 0 as its down flag, a button or axis 0 as its value; each sends 0x89 with
    // velocity 0, not a velocity-0 note-on.
    const Case cases[] = {
        {SIGNAL_KEYBOARD, KeyInput(32), {32, 1, 64}, {32, 0, 0}},
        {SIGNAL_GAME_DEVICE, GameInput(0, 2), {0, 2, 64}, {0, 2, 0}},
        {SIGNAL_GAME_DEVICE, GameInput(0, 'X'), {0, 'X', 90}, {0, 'X', 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        AddTrigger(c.inputId);
        Send(c.signal, c.press);
        Send(c.signal, c.release);
        ASSERT_EQ(output.sent.size(), 2u);
        EXPECT_EQ(output.sent[1], (Bytes{0x89, 36, 0}));
        output.sent.clear();
    }
}

TEST_F(DispatchTest, AudioHitIsFollowedByItsNoteOffAtOnce) {
    AddTrigger(AudioInput(0, 0));
    Send(SIGNAL_AUDIO, {0, 0, 90});
    // An audio hit alone sends both: the note-on, then at once the note-off with velocity 0.
    ASSERT_EQ(output.sent.size(), 2u);
    EXPECT_EQ(output.sent[0], (Bytes{0x99, 36, 90}));
    EXPECT_EQ(output.sent[1], (Bytes{0x89, 36, 0}));
}

TEST_F(DispatchTest, AxisPlaysAMultiZoneTrackAsASingleZoneHit) {
    TrackRecord& track = AddTrigger(GameInput(0, 'Z'));
    // Two zones can make a MIDI hit wait for the resolver; an axis plays zone 1's note at once.
    track.zoneCount = 2;
    track.noteOff[0] = false;
    Send(SIGNAL_GAME_DEVICE, {0, 'Z', 100});
    ASSERT_EQ(output.sent.size(), 1u);
    EXPECT_EQ(output.sent[0], (Bytes{0x99, 36, 100}));
}

TEST_F(DispatchTest, RejectedSignalsShowOnlyTheirOwnError) {
    struct Case {
        int signal;
        Bytes message;
        const char* error;
    };
    // Rejected for content: audio velocity 0, a game value or code not taken, keyboard down flag
    // 2, wheel value 7, and signal type 9; each posts one box with an empty caption and nothing
    // else.
    const Case cases[] = {
        {SIGNAL_AUDIO, {0, 0, 0}, "Error: Audio Proc is attempting to send 0 velocities"},
        {SIGNAL_GAME_DEVICE,
         {0, 3, 10},
         "Error: Recieved an Unknown Signal Type from JoyProc 0 3 10"},
        {SIGNAL_GAME_DEVICE,
         {1, 40, 64},
         "Error: Recieved an Unknown Signal Type from JoyProc 1 40 64"},
        {SIGNAL_KEYBOARD, {65, 2, 64}, "Error: Recieved an Unknown Signal Type From Keyboard"},
        {SIGNAL_MOUSE_WHEEL, {7}, "Error: Recieved an Unknown Signal type from Mouse 7"},
        {9, {1, 2, 3}, "Error in Process::Send, unknown signal type"},
    };
    for (const Case& c : cases) {
        SetUp();
        // Listening tracks, so a rejection does not come from a missing listener; GameInput(0, 3)
        // matches the first game case.
        AddTrigger(AudioInput(0, 0));
        AddTrigger(GameInput(0, 3));
        AddTrigger(KeyInput(65));
        outlet.statusShown = true;
        Send(c.signal, c.message);
        ASSERT_EQ(outlet.boxes.size(), 1u) << c.error;
        EXPECT_EQ(outlet.boxes[0].caption, "");
        EXPECT_EQ(outlet.boxes[0].text, c.error);
        EXPECT_TRUE(output.sent.empty()) << c.error;
        EXPECT_TRUE(outlet.statusLines.empty()) << c.error;
        outlet.boxes.clear();
    }
}

// Unlike a rejected signal, a malformed one posts no box either: a wrong length, a data byte above
// 127 or a MIDI first byte below 0x80 end it silently, even with a listening track and thru on.
TEST_F(DispatchTest, MalformedMessagesAreDroppedBeforeTheyAreRead) {
    struct Case {
        int signal;
        Bytes message;
    };
    const Case cases[] = {
        {SIGNAL_MIDI, {}},
        {SIGNAL_MIDI, {0x99}},
        {SIGNAL_MIDI, {0x99, 36}},
        {SIGNAL_MIDI, {0x99, 36, 100, 5}},
        {SIGNAL_MIDI, {0x99, 36, 200}},
        {SIGNAL_MIDI, {0x99, 164, 100}},
        {SIGNAL_MIDI, {36, 100, 0}},  // data without a status byte
        {SIGNAL_MIDI, {0xB0, 4}},
        {SIGNAL_AUDIO, {0, 0}},
        {SIGNAL_AUDIO, {0, 0, 200}},
        {SIGNAL_GAME_DEVICE, {0, 'X'}},
        {SIGNAL_GAME_DEVICE, {0, 'X', 200}},
        {SIGNAL_KEYBOARD, {}},
        {SIGNAL_MOUSE_WHEEL, {}},
        {SIGNAL_MOUSE_WHEEL, {1, 1}},
    };
    for (const Case& c : cases) {
        SetUp();
        AddTrigger(MidiInput(0, 36));
        AddTrigger(AudioInput(0, 0));
        AddTrigger(GameInput(0, 'X'));
        store->midiThru = true;
        outlet.statusShown = true;
        Send(c.signal, c.message);
        EXPECT_TRUE(output.sent.empty()) << "signal " << c.signal << " size " << c.message.size();
        EXPECT_TRUE(outlet.statusLines.empty());
        EXPECT_TRUE(outlet.boxes.empty());
    }
}

TEST_F(DispatchTest, InputLinesArePostedOnlyWhileTheStatusLogIsShown) {
    struct Case {
        int signal;
        Bytes message;
        const char* line;
    };
    const Case cases[] = {
        {SIGNAL_MIDI, {0x92, 40, 100}, "Midi Note-ON: ch-3 note-40 vel-100"},
        {SIGNAL_MIDI, {0x92, 40, 0}, "Midi Note-OFF: ch-3 note-40 vel-0"},
        {SIGNAL_MIDI, {0x82, 40, 10}, "Midi Note-OFF: ch-3 note-40 vel-10"},
        {SIGNAL_MIDI, {0xA0, 40, 10}, "Midi Aftertouch: ch-1 note-40 vel-10"},
        {SIGNAL_MIDI, {0xBF, 4, 10}, "Midi CC: ch-16 note-4 vel-10"},
        {SIGNAL_AUDIO, {0, 2, 10}, "Pad: ch-3: vel-10"},
        {SIGNAL_GAME_DEVICE, {0, 7, 64}, "Pad: Button Down: but-7"},
        {SIGNAL_GAME_DEVICE, {0, 7, 0}, "Pad: Button Up: but-7"},
        {SIGNAL_GAME_DEVICE, {0, 'U', 12}, "Pad: Axis U: 12"},
        {SIGNAL_KEYBOARD, {66, 1, 64}, "Keyboard Down: key-66"},
        {SIGNAL_KEYBOARD, {66, 0, 0}, "Keyboard Up: key-66"},
        {SIGNAL_MOUSE_WHEEL, {1}, "Mouse Wheel Up"},
        {SIGNAL_MOUSE_WHEEL, {0}, "Mouse Wheel Down"},
        {SIGNAL_COM_PORT, {}, "COM Port Signal"},
    };
    // No track listens, so the lines come from the input alone; channels show from 1, a velocity-0
    // note-on reads as Note-OFF, and wheel values 1 and 0 as up and down.
    for (const Case& c : cases) {
        SetUp();
        Send(c.signal, c.message);
        EXPECT_TRUE(outlet.statusLines.empty()) << c.line;
        outlet.statusShown = true;
        Send(c.signal, c.message);
        EXPECT_EQ(outlet.Lines(STATUS_KIND_INPUT), std::vector<std::string>{c.line});
    }
}

TEST_F(DispatchTest, MonitorListsEveryMidiMessageWhileShown) {
    Midi({0x90, 36, 100});
    EXPECT_TRUE(outlet.monitorLines.empty());
    outlet.monitorShown = true;
    Midi({0x90, 36, 100});
    Midi({0xC3, 5});
    Midi({0xF8});
    // Decimal bytes, each followed by a space: 0x90 is 144, 0xC3 is 195, 0xF8 is 248; the note-on
    // sent while hidden is not listed.
    EXPECT_EQ(outlet.monitorLines, (std::vector<std::string>{"144 36 100 ", "195 5 ", "248 "}));
}

TEST_F(DispatchTest, NoteOnLearnedForATriggerTrackIsNeitherPlayedNorLogged) {
    AddTrigger(MidiInput(0, 36));
    outlet.statusShown = outlet.monitorShown = true;
    Process::learning = true;
    Process::learnTrackType = TRACK_TRIGGER;
    Midi({0x99, 36, 100});
    // Taken by the Trigger learn, without even a monitor line.
    EXPECT_TRUE(output.sent.empty());
    EXPECT_TRUE(outlet.statusLines.empty());
    EXPECT_TRUE(outlet.monitorLines.empty());
    Process::learnTrackType = TRACK_MIDICC;  // a MidiCC dialog does not take note-ons
    Midi({0x99, 36, 100});
    // Same engine time as the captured hit, yet it plays: the capture did not start the retrigger
    // mask.
    EXPECT_EQ(output.sent.size(), 1u);
}

TEST_F(DispatchTest, HitsFromAnotherThreadNeverSeeAHalfMovedTrack) {
    // Six tracks on one input; with every note-off off, a track seen half changed would show as a
    // message other than a complete note-on.
    for (int track = 0; track < 6; ++track) AddTrigger(MidiInput(0, 36)).noteOff[0] = false;
    std::atomic<bool> stop{false};
    std::atomic<bool> playing{false};
    std::thread drummer([&] {
        // Velocity 1 + i % 127 stays within 1..127, as checked at the end.
        for (int i = 0; !stop; ++i) {
            Advance(10);  // only this thread moves the clock meanwhile
            Midi({0x99, 36, static_cast<unsigned char>(1 + i % 127)});
            playing = true;
        }
    });
    // The tracks move only once the drummer plays, so that the hits meet the moves.
    while (!playing) std::this_thread::yield();
    for (int round = 0; round < 50; ++round) {
        // Delete and add keep six tracks; the added one is tracks[trackCount].
        store->DeleteTrack(1, false);
        store->AddTriggerTrack();
        // Input and note-off are set under the engine lock, so a hit sees both or neither.
        std::lock_guard<std::mutex> hold(Process::engineLock);  // as a settings dialog would
        store->tracks[store->trackCount].inputId[0] = MidiInput(0, 36);
        store->tracks[store->trackCount].noteOff[0] = false;
    }
    stop = true;
    drummer.join();
    ASSERT_FALSE(output.sent.empty());
    for (const Bytes& sent : output.sent) {
        ASSERT_EQ(sent.size(), 3u);
        EXPECT_EQ(sent[0], 0x99);
        EXPECT_GE(sent[1], 36);
        EXPECT_LE(sent[1], 42);
        EXPECT_GE(sent[2], 1);
        EXPECT_LE(sent[2], 127);
    }
}

}  // namespace
