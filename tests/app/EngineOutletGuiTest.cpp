#include "GuiTestApp.h"

#include "app/GuiEngineOutlet.h"
#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "devices/MidiDevices.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "engine/TrackStoreView.h"
#include "widgets/ModalService.h"

#include "../devices/FakeMidiSystem.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Records the meter levels the strips would get, and on which thread.
class MeterRecorder : public TrackStoreView {
public:
    void SetStripMeter(TrackStore&, int track, int level) override {
        onGuiThread = onGuiThread && wxThread::IsMain();
        levels.push_back({track, level});
    }
    std::vector<std::pair<int, int>> levels;
    bool onGuiThread = true;
};

// What the engine posts from its audio and MIDI threads arrives on the GUI
// thread, also while the main window is hidden.
class EngineOutletTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = GuiTest::TheProgram().trackStore;
        panelView = store->view;
        store->SetView(&recorder);
        store->AddTriggerTrack();
        store->AddTriggerTrack();
        outlet = GuiTest::TheProgram().engineOutlet;
    }
    void TearDown() override {
        store->DeleteAllTracks();
        store->SetView(panelView);  // the strips and the scroll bar again
        GuiTest::Frame().Show();
    }

    // Runs `post` on a thread of its own, as a device callback would.
    template <class Post>
    void FromDeviceThread(Post post) {
        std::thread device(post);
        device.join();
    }

    TrackStore* store = nullptr;
    TrackStoreView* panelView = nullptr;
    GuiEngineOutlet* outlet = nullptr;
    MeterRecorder recorder;
};

TEST_F(EngineOutletTest, MeterLevelsReachTheStripsOnTheGuiThreadEvenWithTheWindowHidden) {
    GuiTest::Frame().Hide();
    GuiTest::Pump(100);
    recorder.levels.clear();

    FromDeviceThread([this] {
        outlet->PostMeterLevel(1, 40);
        outlet->PostMeterLevel(1, 90);  // the higher of two quick hits shows
        outlet->PostMeterLevel(1, 60);
        outlet->PostMeterLevel(2, 100);
        outlet->PostMeterLevel(3, 50);  // no such track
        outlet->PostMeterLevel(0, 50);
        outlet->PostMeterLevel(101, 50);
    });
    GuiTest::Pump(10000, [this] { return recorder.levels.size() >= 2; });
    GuiTest::Pump(50);

    EXPECT_TRUE(recorder.onGuiThread);
    const std::vector<std::pair<int, int>> expected = {{1, 90}, {2, 100}};
    EXPECT_EQ(recorder.levels, expected);
}

// What the engine posts wakes the GUI thread by itself: with the GUI clock
// held stopped, a level and a status line posted from a device thread reach
// the strips and the status log once each, and the engine's pass asks
// nothing of the clock while no multi-zone group waits.
TEST_F(EngineOutletTest, APostWakesTheGuiThreadWithTheClockStopped) {
    GuiClock& clock = GuiTest::App().Clock();
    clock.Stop();
    GuiTest::Pump(50);
    recorder.levels.clear();
    std::vector<std::string> lines;
    outlet->SetStatusLog([&](int, const std::string& text) { lines.push_back(text); });

    FromDeviceThread([this] {
        outlet->PostMeterLevel(2, 70);
        outlet->PostLine(EngineLine::Input(FORM_MIDI_NOTE_ON, 10, 36, 100));
    });
    GuiTest::Pump(2000, [&] { return !recorder.levels.empty() && !lines.empty(); });
    GuiTest::Pump(50);
    outlet->SetStatusLog(nullptr);
    EXPECT_EQ(recorder.levels, (std::vector<std::pair<int, int>>{{2, 70}}));
    EXPECT_EQ(lines, (std::vector<std::string>{"Midi Note-ON: ch-10 note-36 vel-100"}));
    EXPECT_FALSE(clock.IsRunning());
    clock.Start();
    EXPECT_FALSE(clock.IsRunning()) << "the engine keeps a clock running with nothing moving";
}

TEST_F(EngineOutletTest, LinesAndMessagesArePostedAndShownLaterOnTheGuiThread) {
    std::vector<std::string> lines;
    bool linesOnGuiThread = true;
    outlet->SetStatusLog([&](int kind, const std::string& text) {
        linesOnGuiThread = linesOnGuiThread && wxThread::IsMain();
        lines.push_back(std::to_string(kind) + " " + text);
    });
    outlet->SetMidiMonitor([&](const std::string& text) { lines.push_back("monitor " + text); });
    std::vector<ModalRequest> boxes;
    ScopedModalAnswerer answerer([&](const ModalRequest& request) {
        boxes.push_back(request);
        ModalAnswer answer;
        answer.code = wxOK;
        return answer;
    });

    EXPECT_FALSE(outlet->IsStatusLogShown());
    outlet->SetStatusLogShown(true);
    EXPECT_TRUE(outlet->IsStatusLogShown());
    FromDeviceThread([this] {
        outlet->PostStatusLine(STATUS_KIND_INPUT, "Midi Note-ON: ch-10 note-36 vel-100");
        outlet->PostMonitorLine("153 36 100 ");
        outlet->PostMessageBox("", "Error: Audio Proc is attempting to send 0 velocities");
    });
    EXPECT_TRUE(lines.empty()) << "nothing may run on the device thread";
    GuiTest::Pump(10000, [&] { return lines.size() >= 2 && !boxes.empty(); });

    outlet->SetStatusLog(nullptr);
    outlet->SetMidiMonitor(nullptr);
    outlet->SetStatusLogShown(false);
    EXPECT_TRUE(linesOnGuiThread);
    EXPECT_EQ(lines, (std::vector<std::string>{"1 Midi Note-ON: ch-10 note-36 vel-100",
                                               "monitor 153 36 100 "}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "Error: Audio Proc is attempting to send 0 velocities");
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_TRUE(boxes[0].style & wxSTAY_ON_TOP);
}

TEST_F(EngineOutletTest, EngineLinesBecomeTextsOnTheGuiThreadAndABoxShowsOnceUntilClosed) {
    std::vector<std::string> lines;
    bool onGuiThread = true;
    outlet->SetStatusLog([&](int kind, const std::string& text) {
        onGuiThread = onGuiThread && wxThread::IsMain();
        lines.push_back(std::to_string(kind) + " " + text);
    });
    outlet->SetMidiMonitor([&](const std::string& text) { lines.push_back("monitor " + text); });
    const EngineLine box = EngineLine::Box(FORM_NO_MIDICC_TRACK, 4);
    std::vector<ModalRequest> boxes;
    ScopedModalAnswerer answerer([&](const ModalRequest& request) {
        boxes.push_back(request);
        // While the box is open, every hit asks for it again: none more shows.
        for (int hit = 0; hit < 5; ++hit) outlet->PostLine(box);
        outlet->DeliverLines();
        GuiTest::Pump(20);
        ModalAnswer answer;
        answer.code = wxOK;
        return answer;
    });

    FromDeviceThread([&] {
        outlet->PostLine(EngineLine::Input(FORM_MIDI_NOTE_ON, 10, 36, 100));
        outlet->PostLine(EngineLine::Output({0x99, 36, 100}, 0.5));
        outlet->PostLine(EngineLine::Monitor({153, 36, 100}));
        for (int hit = 0; hit < 50; ++hit) outlet->PostLine(box);
    });
    EXPECT_TRUE(lines.empty()) << "nothing may run on the device thread";
    GuiTest::Pump(10000, [&] { return lines.size() >= 3 && !boxes.empty(); });
    GuiTest::Pump(50);
    EXPECT_TRUE(onGuiThread);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"1 Midi Note-ON: ch-10 note-36 vel-100",
                                        "2 Midi NoteON:  10  36  100       Latency: 0.500000ms",
                                        "monitor 153 36 100 "}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Message");
    EXPECT_EQ(boxes[0].message,
              "Please create a MidiCC track to controll this output with MidiCC Note 4");

    // Closed: the next hit shows it again.
    FromDeviceThread([&] { outlet->PostLine(box); });
    GuiTest::Pump(10000, [&] { return boxes.size() >= 2; });
    EXPECT_EQ(boxes.size(), 2u);

    // A GUI thread that falls behind by a full ring loses the newest lines,
    // counted, and the device thread never waits.
    lines.clear();
    const uint64_t droppedBefore = outlet->DroppedLines();
    FromDeviceThread([&] {
        for (size_t hit = 0; hit < EngineLineRing::CAPACITY + 76; ++hit)
            outlet->PostLine(EngineLine::Input(FORM_KEY_DOWN, 65));
    });
    GuiTest::Pump(10000, [&] { return lines.size() >= EngineLineRing::CAPACITY; });
    GuiTest::Pump(50);
    EXPECT_EQ(lines.size(), EngineLineRing::CAPACITY);
    EXPECT_EQ(outlet->DroppedLines() - droppedBefore, 76u);
    outlet->SetStatusLog(nullptr);
    outlet->SetMidiMonitor(nullptr);
}

}  // namespace

// An output that stops taking messages (a full buffer, a stopped server) is
// told once as a status line, however many messages it loses, although the
// losses happen on the sending thread.
TEST_F(EngineOutletTest, AMidiOutputThatLosesMessagesIsToldOnceInTheStatusLog) {
    std::vector<std::pair<int, std::string>> shown;
    outlet->SetStatusLog([&](int kind, const std::string& text) { shown.push_back({kind, text}); });

    auto system = std::make_shared<FakeMidiSystem>();
    system->destinations = {"Drum Out"};
    system->failingSends = {"Drum Out"};
    FakePortFactory factory(system);
    MidiDevices& midi = *GuiTest::TheProgram().midiDevices;
    auto lossy = std::make_unique<MidiOutSlot>();
    lossy->client = factory.NewOutput("Korvadin");
    lossy->client->OpenPort(0, "Drum Out");
    lossy->name = "Drum Out";
    lossy->opened = true;
    midi.outputs.push_back(std::move(lossy));
    const unsigned int slot = static_cast<unsigned int>(midi.outputs.size() - 1);

    FromDeviceThread([&midi] {
        for (int hit = 0; hit < 5; ++hit) {
            std::vector<unsigned char> note = {0x99, 36, 100};
            midi.Send(note);
        }
    });
    GuiTest::Pump(10000, [&] { return !shown.empty(); });
    GuiTest::Pump(200);

    EXPECT_EQ(midi.DroppedOn(slot), 5u);
    const std::vector<std::pair<int, std::string>> expected = {
        {STATUS_KIND_OUTPUT,
         "MIDI output Drum Out is not taking messages (it cannot keep up or its server has "
         "stopped); messages to it are dropped"}};
    EXPECT_EQ(shown, expected);

    midi.outputs.pop_back();
    outlet->SetStatusLog(nullptr);
}
