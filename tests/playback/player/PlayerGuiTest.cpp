// The media player under X with Mesa: the view read back with glReadPixels
// (columns, bars, counters and buttons where they belong), hits sent through
// the engine while the document plays, the buttons, the options window, a
// canvas without height and a font that cannot be used; and a screenshot.

#include <gtest/gtest.h>
#include <GL/gl.h>
#include <functional>
#include <memory>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/slider.h>

#include "PlaybackWindowSupport.h"
#include "KvmTestSupport.h"
#include "SoundFiles.h"
#include "tests/engine/MessageRecorder.h"
#include "engine/HiResTimer.h"
#include "engine/MidiOutput.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "playback/KvmDocument.h"
#include "playback/PlaybackTimer.h"
#include "playback/SamplePlayer.h"
#include "playback/SequenceTaps.h"
#include "playback/player/GLCanvas.h"
#include "playback/player/KvmPlayerDialog.h"
#include "playback/player/KvmPlayerOptions.h"
#include "widgets/GuiClock.h"
#include "widgets/ModalService.h"

#include "tests/support/XWindowFacts.h"

namespace {

using Bytes = std::vector<unsigned char>;
using namespace PlayerScene;

constexpr int KICK = 1, HI_HAT_PEDAL = 2, HI_HAT = 3, SNARE_1 = 4;
constexpr int SNARE_NOTE = 38;  // the MIDI note of the Snare 1 pad

// The engine's clock in whole milliseconds, and the document's.
struct TestTime {
    static inline int64_t engine = 0;
    static int64_t EngineNow() { return engine; }
    static inline const HiResTimer::TimeSource source{&TestTime::EngineNow, 1000};
};

struct NoOutput : MidiOutput {
    void Send(std::vector<unsigned char>&) override {}
};

// Each button face in a flat grey of its own, so the test tells them apart.
wxImage FlatFace(const wxString& label, int width, int height) {
    wxImage face(width, height);
    const unsigned char grey = static_cast<unsigned char>(100 + label.length() * 10);
    face.SetRGB(wxRect(0, 0, width, height), grey, grey, grey);
    return face;
}

// A grey face with the label in white, as the program's buttons look.
wxImage LetteredFace(const wxString& label, int width, int height) {
    wxBitmap face(width, height, 24);
    {
        wxMemoryDC dc(face);
        dc.SetBackground(wxBrush(wxColour(90, 90, 90)));
        dc.Clear();
        dc.SetPen(wxPen(wxColour(150, 150, 150)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, width, height);
        dc.SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS)));
        dc.SetTextForeground(*wxWHITE);
        const wxSize text = dc.GetTextExtent(label);
        dc.DrawText(label, (width - text.x) / 2, (height - text.y) / 2);
    }
    return face.ConvertToImage();
}

class PlayerWindow : public testing::Test {
protected:
    void SetUp() override {
        // Ten seconds of backing audio beside the media file.
        ASSERT_TRUE(WriteWave(folder / "song.wav", 44100, 1, std::vector<float>(441000, 0.0f)));
        document = std::make_shared<KvmDocument>(&bank, &answers, &boxes, folder.Path() + "/",
                                                 [this] { return documentNow; });
        answers.WillChoose(folder.Path(), "song.kvm");
        document->New();
        ASSERT_EQ(document->AudioFileName(), "song.wav");

        Process::Reset();
        HiResTimer::SetTimeSource(&TestTime::source);
        TestTime::engine = 0;
        Process::StartClock();
        TestTime::engine = 1000;
        store = std::make_unique<TrackStore>();
        store->SetOptionDefaults();
        Process::SetMidiOutput(&output);
        store->AddTriggerTrack();
        TrackRecord& snare = store->tracks[store->trackCount];
        snare.inputId[0] = INPUT_ID_MIDI + SNARE_NOTE;
        snare.drumType = SNARE_1;
        Process::SetTrackStore(store.get());
        Process::SetPlaybackTaps(&taps);
        Process::ready = true;
    }
    void TearDown() override {
        if (player) player->Destroy();
        RunEvents(20);
        Process::Reset();
        HiResTimer::SetTimeSource(nullptr);
    }

    // The document's part, saved and read back so its columns are built.
    void Record(const std::vector<std::pair<int, int>>& hits) {
        for (const auto& [time, drumType] : hits) document->RecordHit(time, drumType, 100);
        ASSERT_TRUE(document->WriteFile());
    }

    void OpenPlayer(const std::string& fontPath = KV_FONT_FILE, wxSize size = wxSize(700, 600)) {
        KvmPlayerSetup parts;
        parts.clock = &clock;
        parts.taps = &taps;
        parts.buttonPicture = faces;
        parts.fontPath = fontPath;
        parts.showEditor = [this] { ++editorShown; };
        parts.editorShown = [this] { return editorOpen; };
        parts.drawn = [this] { ReadBack(); };
        player = new KvmPlayerDialog(nullptr, document, parts);
        player->SetClientSize(size);
        player->Show();
        RunEvents(150);
    }

    // One frame drawn now and read back from the canvas, top row first.
    struct Frame {
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
        wxColour At(double x, double y) const {
            const int column = static_cast<int>(x), row = static_cast<int>(y);
            const unsigned char* p =
                &rgb[(static_cast<size_t>(height - 1 - row) * width + column) * 3];
            return wxColour(p[0], p[1], p[2]);
        }
        // Whether `colour` is found within `reach` pixels up or down of (x, y).
        bool Near(double x, double y, const wxColour& colour, int reach = 2) const {
            for (int d = -reach; d <= reach; ++d)
                if (At(x, y + d) == colour) return true;
            return false;
        }
        int Lit(int x0, int y0, int x1, int y1) const {
            int lit = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) lit += At(x, y) != *wxBLACK;
            return lit;
        }
    };
    // Draws a frame now; the frame as drawn, read back before it is shown.
    Frame Draw() {
        lastFrame = Frame();
        player->canvas->Render();
        EXPECT_FALSE(lastFrame.rgb.empty()) << "no frame drawn";
        return lastFrame;
    }
    void ReadBack() {
        // A window the test has let go may still paint once on its way out.
        if (player == nullptr) return;
        const wxSize size = player->canvas->GetClientSize();
        lastFrame.width = size.x;
        lastFrame.height = size.y;
        lastFrame.rgb.resize(static_cast<size_t>(size.x) * size.y * 3);
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, lastFrame.rgb.data());
    }
    // Where a scene point of the road shows on the canvas.
    wxRealPoint Screen(float x, float y) {
        const wxSize size = player->canvas->GetClientSize();
        double sx = 0, sy = 0;
        EXPECT_TRUE(ProjectToScreen(player->canvas->camera, x, y, 0, size.x, size.y, sx, sy));
        return {sx, sy};
    }

    // A Snare 1 hit from its pad, through the engine, with the document's clock at `now`.
    void SnareHitAt(int64_t now, unsigned char velocity = 100) {
        documentNow = now;
        TestTime::engine += 1000;  // well past every retrigger mask
        Bytes hit{0x99, SNARE_NOTE, velocity};
        Process::Send(SIGNAL_MIDI, "Pads", 0, hit);
    }
    std::pair<int, int> Counts() {
        KvmDocument::Held held = document->Hold();
        return {held.GoodHits(), held.BadHits()};
    }

    GuiClock clock;
    TempFolder folder;
    MessageRecorder bankMessages;
    SamplePlayer bank{&bankMessages, 44100};
    ScriptedKvmUi answers;
    MessageRecorder boxes;
    int64_t documentNow = 0;
    std::shared_ptr<KvmDocument> document;
    NoOutput output;
    std::unique_ptr<TrackStore> store;
    PlaybackTimer timer{nullptr, nullptr};
    SequenceTaps taps{timer};
    KvmPlayerDialog* player = nullptr;
    Frame lastFrame;
    int editorShown = 0;
    bool editorOpen = false;
    std::function<wxImage(const wxString&, int, int)> faces = FlatFace;
};

TEST_F(PlayerWindow, ViewShowsColumnsBarsCountersAndButtonsWhereTheyBelong) {
    // Hi-Hat and Snare 1 make two columns; the Kick Drum crosses both, the
    // Hi-Hat Pedal has no column and is not drawn.
    Record({{1000, HI_HAT}, {1000, SNARE_1}, {1500, HI_HAT_PEDAL}, {2000, KICK}});
    OpenPlayer();
    EXPECT_EQ(player->GetTitle(), "Player");
    const Frame frame = Draw();
    EXPECT_EQ(player->canvas->columnCount, 2);
    EXPECT_FLOAT_EQ(player->canvas->columnWidth, 5.0f);

    // Markers on the hit line in the drum types' colours.
    wxRealPoint p = Screen(-2.5f, 0);
    EXPECT_TRUE(frame.Near(p.x, p.y, *wxBLUE)) << "Hi-Hat marker";
    p = Screen(2.5f, 0);
    EXPECT_TRUE(frame.Near(p.x, p.y, *wxRED)) << "Snare 1 marker";
    // The hits of 1000 ms stand 8 units up the road with the clock at 0.
    p = Screen(-2.5f, 8);
    EXPECT_TRUE(frame.Near(p.x, p.y, *wxBLUE)) << "Hi-Hat bar";
    p = Screen(2.5f, 8);
    EXPECT_TRUE(frame.Near(p.x, p.y, *wxRED)) << "Snare 1 bar";
    const wxColour yellow(255, 255, 0);
    for (float x : {-4.0f, 0.5f, 4.0f}) {
        p = Screen(x, 16);
        EXPECT_TRUE(frame.Near(p.x, p.y, yellow)) << "Kick Drum bar at x " << x;
    }
    p = Screen(-2.5f, 12);
    EXPECT_FALSE(frame.Near(p.x, p.y, *wxBLUE, 3)) << "no Hi-Hat Pedal bar";
    EXPECT_EQ(frame.At(p.x, p.y), *wxBLACK);
    // The column lines and the borders in white.
    p = Screen(0, 5);
    EXPECT_NE(frame.At(p.x, p.y), *wxBLACK) << "line between the columns";
    p = Screen(-5.05f, 5);
    EXPECT_NE(frame.At(p.x, p.y), *wxBLACK) << "left border";

    // The counters right of width - 120 from y = 10 on; nothing between them
    // and the road up there.
    EXPECT_GT(frame.Lit(frame.width - 120, 10, frame.width, 26), 40) << "Good Hits";
    EXPECT_GT(frame.Lit(frame.width - 120, 30, frame.width, 46), 40) << "Bad Hits";
    // The road is widest at the hit line.
    const int roadRight = static_cast<int>(Screen(ROAD_RIGHT + BORDER_WIDTH, 0).x) + 2;
    ASSERT_LT(roadRight, frame.width - 140);
    EXPECT_EQ(frame.Lit(roadRight, 0, frame.width - 121, 50), 0);
    // The five buttons along the bottom edge, each in its own face.
    for (int b = 0; b < BUTTONS; ++b) {
        const ButtonPlace& place = ButtonPlaces()[b];
        SCOPED_TRACE(place.label);
        const wxImage face = FlatFace(place.label, place.width, place.height);
        const wxColour expected(face.GetRed(0, 0), face.GetGreen(0, 0), face.GetBlue(0, 0));
        EXPECT_EQ(frame.At(place.x + place.width / 2, frame.height - 12), expected);
        EXPECT_EQ(frame.At(place.x + place.width / 2, frame.height - 25), *wxBLACK);
    }
}

TEST_F(PlayerWindow, NotesMoveWithTheClockAndTheLatency) {
    Record({{2000, HI_HAT}, {2000, SNARE_1}});
    OpenPlayer();
    documentNow = 1000;
    document->Seek(1000);
    Frame frame = Draw();
    wxRealPoint p = Screen(2.5f, 8);
    EXPECT_TRUE(frame.Near(p.x, p.y, *wxRED)) << "1000 ms ahead: 8 units up";
    // A latency of 50 ms draws every note 50 ms early: 0.4 units nearer.
    player->canvas->latency = 50;
    frame = Draw();
    p = Screen(2.5f, 7.6f);
    EXPECT_TRUE(frame.Near(p.x, p.y, *wxRED, 1));
    p = Screen(2.5f, 8.3f);
    EXPECT_FALSE(frame.Near(p.x, p.y, *wxRED, 1));
}

TEST_F(PlayerWindow, EngineHitsWhileThePartPlaysAreCountedGoodOrBad) {
    // A Snare 1 hit at 5000 ms between Hi-Hat hits at 4000 and 6000 ms.
    Record({{4000, HI_HAT}, {5000, SNARE_1}, {6000, HI_HAT}});
    OpenPlayer();
    const Frame before = Draw();

    // Nothing is scored while the document is stopped.
    SnareHitAt(5000);
    EXPECT_EQ(Counts(), std::make_pair(0, 0));
    documentNow = 0;
    document->Play();
    ASSERT_TRUE(document->IsPlaying());
    ASSERT_TRUE(taps.IsPlayerScoring());

    SnareHitAt(5099);
    EXPECT_EQ(Counts(), std::make_pair(1, 0));
    SnareHitAt(5100);
    EXPECT_EQ(Counts(), std::make_pair(1, 1));
    SnareHitAt(4901);
    EXPECT_EQ(Counts(), std::make_pair(2, 1));
    SnareHitAt(4900);
    EXPECT_EQ(Counts(), std::make_pair(2, 2));
    // A note-on of velocity 0 is no hit.
    SnareHitAt(5000, 0);
    EXPECT_EQ(Counts(), std::make_pair(2, 2));
    // After the last event (a Hi-Hat) a Snare 1 hit meets no neighbour of its type.
    SnareHitAt(9000);
    EXPECT_EQ(Counts(), std::make_pair(2, 3));

    // The counters drawn change with the counts.
    const Frame after = Draw();
    int differing = 0;
    for (int y = 10; y < 46; ++y)
        for (int x = after.width - 120; x < after.width; ++x)
            differing += before.At(x, y) != after.At(x, y);
    EXPECT_GT(differing, 5);

    // Pause, Stop and recording end the scoring; Play starts the counts afresh.
    document->Pause();
    SnareHitAt(5000);
    document->Record();
    ASSERT_TRUE(document->IsRecording());
    SnareHitAt(5000);
    document->Stop();
    SnareHitAt(5000);
    EXPECT_EQ(Counts(), std::make_pair(2, 3));
    document->Play();
    EXPECT_EQ(Counts(), std::make_pair(0, 0));
}

TEST_F(PlayerWindow, ScoringAfterTheLastEventOfItsDrumTypeIsGoodHoweverLate) {
    Record({{1000, HI_HAT}, {2000, SNARE_1}});
    OpenPlayer();
    document->Play();
    SnareHitAt(9000);
    EXPECT_EQ(Counts(), std::make_pair(1, 0));
    // The song ended (ten seconds of audio): one second later the player stops it.
    documentNow = 11001;
    Draw();
    EXPECT_FALSE(document->IsPlaying());
    SnareHitAt(11002);
    EXPECT_EQ(Counts(), std::make_pair(1, 0));
}

TEST_F(PlayerWindow, ClosedPlayerNoLongerScores) {
    Record({{1000, SNARE_1}});
    OpenPlayer();
    document->Play();
    player->Destroy();
    player = nullptr;
    RunEvents(20);
    EXPECT_FALSE(taps.IsPlayerScoring());
    SnareHitAt(1000);
    EXPECT_EQ(Counts(), std::make_pair(0, 0));
}

// A second past the end of the ten seconds of audio the player stops the
// song and winds it back, unless the editor is open: there the drummer moves
// and plays past the end, and the position is the editor's.
TEST_F(PlayerWindow, SongEndStopsTheDocumentOnlyWhileTheEditorIsClosed) {
    Record({{1000, SNARE_1}});
    OpenPlayer();
    ASSERT_EQ(document->GetAudioLength(), 10000);
    const struct {
        bool editorOpen;
        bool playing;
        int64_t at;
        int64_t expected;
    } cases[] = {
        {true, false, 12000, 12000}, {true, true, 11500, 11500},  {true, false, 10900, 10900},
        {false, false, 10900, 10900}, {false, false, 12000, 0},   {false, true, 11500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "editor " << c.editorOpen << ", playing " << c.playing
                                        << ", at " << c.at);
        editorOpen = c.editorOpen;
        documentNow = 0;  // the document's time source stands still
        document->Stop();
        document->Seek(c.at);
        if (c.playing) document->PlayFromPosition();
        Draw();
        EXPECT_EQ(document->ClockTime(), c.expected);
        EXPECT_EQ(document->IsPlaying(), c.playing && c.expected != 0);
    }
    document->Stop();
}

TEST_F(PlayerWindow, ButtonsRunTheirCommands) {
    Record({{1000, SNARE_1}});
    OpenPlayer();
    Draw();
    const int bottom = player->canvas->GetClientSize().y - 10;
    auto click = [&](int x) {
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(wxPoint(x, bottom));
        player->canvas->GetEventHandler()->ProcessEvent(up);
    };
    click(70);  // Play
    EXPECT_TRUE(document->IsPlaying());
    click(120);  // Stop
    EXPECT_FALSE(document->IsPlaying());
    click(200);  // EDITOR
    EXPECT_EQ(editorShown, 1);
    click(52);  // on the edge between LOAD and Play: nothing
    EXPECT_FALSE(document->IsPlaying());
    click(300);  // Settings
    ASSERT_NE(player->options, nullptr);
    EXPECT_TRUE(player->options->IsShown());
    EXPECT_EQ(player->options->GetTitle(), "Player Options");
}

TEST_F(PlayerWindow, OptionsActAtOnceAndCancelPutsBackTheLastOk) {
    OpenPlayer();
    player->ShowOptions();
    RunEvents(100);  // shown on the screen before it is closed
    KvmPlayerOptions& options = *player->options;
    EXPECT_EQ(options.speedSlider->GetValue(), 80);
    auto move = [](wxSlider* slider, int value) {
        slider->SetValue(value);
        wxCommandEvent moved(wxEVT_SLIDER, slider->GetId());
        moved.SetInt(value);
        slider->GetEventHandler()->ProcessEvent(moved);
    };
    move(options.speedSlider, 150);
    EXPECT_FLOAT_EQ(player->canvas->speed, 0.015f);
    move(options.latencySlider, -40);
    EXPECT_FLOAT_EQ(player->canvas->latency, -40.0f);
    Press(&options, KvmPlayerOptions::CANCEL_ID);
    RunEvents(20);
    EXPECT_FALSE(options.IsShown());
    EXPECT_FLOAT_EQ(player->canvas->speed, 0.008f);
    EXPECT_FLOAT_EQ(player->canvas->latency, 0.0f);
    EXPECT_EQ(options.speedSlider->GetValue(), 80);

    player->ShowOptions();
    move(options.speedSlider, 150);
    Press(&options, KvmPlayerOptions::OK_ID);
    move(options.speedSlider, 30);
    options.Close();
    EXPECT_FLOAT_EQ(player->canvas->speed, 0.015f);
}

// On a desktop the window manager's title bar and frame take their room: Ok
// and Cancel still lie wholly inside the options window as the X server has
// it once the window is on the screen.
TEST_F(PlayerWindow, OptionsShowOkAndCancelWholeOnADesktop) {
    using namespace x_window_facts;
    XFacts x;
    ASSERT_TRUE(x.Connected());
    if (!x.WindowManagerRuns())
        GTEST_SKIP() << "the frame's room needs a window manager (the test services run one)";
    OpenPlayer();
    player->ShowOptions();
    KvmPlayerOptions& options = *player->options;
    ASSERT_TRUE(PumpUntil([&] { return XidOf(options) && x.Viewable(XidOf(options)); }, 5000));
    RunEvents(300);  // the window manager's last word on the size
    const wxRect window = x.OnScreen(XidOf(options));
    for (int id : {KvmPlayerOptions::OK_ID, KvmPlayerOptions::CANCEL_ID}) {
        const wxWindow* button = options.FindWindow(id);
        ASSERT_NE(button, nullptr);
        const wxRect shown = button->GetScreenRect();
        EXPECT_TRUE(window.Contains(shown))
            << button->GetLabel() << " at " << shown.x << "," << shown.y << " " << shown.width << "x"
            << shown.height << "; the window at " << window.x << "," << window.y << " "
            << window.width << "x" << window.height;
    }
}

TEST_F(PlayerWindow, CameraKeysTurnTheViewAndTheEyeStopsAboveTheRoad) {
    OpenPlayer();
    auto key = [&](int code, bool shift) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = code;
        down.SetShiftDown(shift);
        player->canvas->GetEventHandler()->ProcessEvent(down);
    };
    key('B', true);
    EXPECT_FLOAT_EQ(player->canvas->camera.rotateX, 70.0f);
    key('B', false);
    key('X', false);
    EXPECT_FLOAT_EQ(player->canvas->camera.rotateX, -19.5f);
    for (int i = 0; i < 100; ++i) key('L', false);
    EXPECT_LT(player->canvas->camera.eyeZ, -14.0f);
    EXPECT_GT(player->canvas->camera.eyeZ, -14.0f - 0.2f - 0.001f);
    key('O', false);
    EXPECT_FLOAT_EQ(player->canvas->camera.eyeZ, 0.0f);
    EXPECT_FLOAT_EQ(player->canvas->camera.rotateX, -20.0f);
}

TEST_F(PlayerWindow, CanvasWithoutHeightDrawsNothingAndDoesNotFail) {
    Record({{1000, SNARE_1}});
    OpenPlayer(KV_FONT_FILE, wxSize(700, 0));
    document->Play();
    player->canvas->SetSize(wxSize(700, 0));
    player->canvas->Render();
    RunEvents(50);  // the render timer draws on
    SnareHitAt(1000);
    EXPECT_EQ(Counts(), std::make_pair(1, 0));
}

TEST_F(PlayerWindow, FontThatCannotBeUsedIsReportedOnceAndTheCountersGoWithoutText) {
    ScopedModalAnswerer modal(ModalAnswer{});
    OpenPlayer(folder / "missing.glf");
    Frame frame = Draw();
    RunEvents(100);
    frame = Draw();
    ASSERT_EQ(modal.Requests().size(), 1u);
    EXPECT_EQ(modal.Requests()[0].caption, "Message");
    EXPECT_NE(modal.Requests()[0].message.Find("missing.glf"), wxNOT_FOUND);
    EXPECT_EQ(frame.Lit(frame.width - 120, 0, frame.width, 50), 0);
}

// Kicks already played stay off the screen: they are past the hit line,
// where the camera would show them at the bottom edge beside the buttons.
TEST_F(PlayerWindow, PlayedKicksAreNotDrawnBelowTheHitLine) {
    Record({{200, KICK}, {500, KICK}, {900, KICK}, {3000, KICK}});
    OpenPlayer();
    documentNow = 1000;
    document->Seek(1000);
    const Frame frame = Draw();
    const wxColour yellow(255, 255, 0);
    const int hitLine = static_cast<int>(Screen(0, 0).y);
    int below = 0;
    for (int y = hitLine + 3; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) below += frame.At(x, y) == yellow;
    EXPECT_EQ(below, 0) << "yellow pixels under the hit line";
    const wxRealPoint ahead = Screen(0, 16);
    EXPECT_TRUE(frame.Near(ahead.x, ahead.y, yellow)) << "the kick to come";
}

TEST_F(PlayerWindow, ScreenshotWhilePlaying) {
    std::vector<std::pair<int, int>> hits;
    for (int t = 500; t < 9500; t += 250) {
        hits.push_back({t, HI_HAT});
        if (t % 1000 == 0) hits.push_back({t, KICK});
        if (t % 1000 == 500) hits.push_back({t, SNARE_1});
        if (t % 2000 == 750) hits.push_back({t, 6});  // Tom 1
    }
    Record(hits);
    faces = LetteredFace;
    OpenPlayer();
    document->Play();
    documentNow = 1200;
    SnareHitAt(1500);
    SnareHitAt(1210);
    RunEvents(200);
    ASSERT_TRUE(SaveShot(player, KV_PLAYER_PNG));
    // The kick of 1000 ms has passed the hit line: it is not drawn.
    const Frame frame = Draw();
    const int hitLine = static_cast<int>(Screen(0, 0).y);
    int yellowBelow = 0;
    for (int y = hitLine + 3; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) yellowBelow += frame.At(x, y) == wxColour(255, 255, 0);
    EXPECT_EQ(yellowBelow, 0);
}

}  // namespace
