// The running program on a JACK server, played as a drummer's stage would
// while its screen is busy: a two-zone pad struck on one zone only (rim or
// head) must leave once its wait time is over, within the JACK cycle after,
// while a message box is open (the one a pad whose sequence file is gone
// brings up) and while the GUI thread is held for 200 ms. Timing is measured
// in JACK frames at the probe: the frame the hit left and the frame the note
// arrived.

#include "GuiTestApp.h"

#include "JackMidiProbe.h"
#include "app/MainFrame.h"
#include "app/Program.h"
#include "devices/MidiDevices.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "widgets/ModalService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <wx/evtloop.h>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

// Pad inputs: notes of the probe's sender; the zones play notes 60 and 61.
constexpr unsigned char HEAD_INPUT = 38, RIM_INPUT = 40, SEQUENCE_INPUT = 50;
constexpr unsigned char HEAD_NOTE = 60, RIM_NOTE = 61;
constexpr int WAIT_MS = 10;
// How long the GUI thread is held.
constexpr auto GUI_BLOCK = 200ms;

// A nested event loop, as a modal box runs until it is answered: it runs
// only what the program itself brings (no timer of the test's own), and ends
// once `done` is true or at the deadline, which a thread of its own watches.
void HoldBoxOpenUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    std::atomic<bool> over{false};
    std::thread watch([&] {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!done() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(1ms);
        over = true;
        wxWakeUpIdle();
    });
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    while (!over) loop.Dispatch();
    watch.join();
}

class StageTiming : public ::testing::Test {
protected:
    void SetUp() override {
        GuiTest::ClearStartWindows();
        setenv("KORVADIN_MIDI_API", "jack", 1);
        probe = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kv-stage"),
                                                std::vector<std::string>{"pads"},
                                                std::vector<std::string>{"drum"});
        Program& program = GuiTest::TheProgram();
        program.midiDevices->SetOutputs({probe->ReceiverName(0)});
        program.midiDevices->SetInputs({probe->SenderName(0)});
        program.midiDevices->StartInputs();
        ASSERT_TRUE(probe->WaitConnected(true, 0, 10s));
        ASSERT_TRUE(probe->WaitConnected(false, 0, 10s));

        TrackStore& store = *program.trackStore;
        store.AddTriggerTrack();
        store.AddTriggerTrack();
        Process::Edit([&] {
            TrackRecord& pad = store.tracks[store.trackCount - 1];
            pad.zoneCount = 2;
            pad.waitTime = WAIT_MS;
            pad.inputId[0] = INPUT_ID_MIDI + HEAD_INPUT;
            pad.inputId[1] = INPUT_ID_MIDI + RIM_INPUT;
            pad.midiNote[0] = HEAD_NOTE;
            pad.midiNote[1] = RIM_NOTE;
            TrackRecord& sequencePad = store.tracks[store.trackCount];
            sequencePad.inputId[0] = INPUT_ID_MIDI + SEQUENCE_INPUT;
            sequencePad.sequenceOutput[0] = true;
            sequencePad.sequenceFile[0] = GuiTest::WorkingFolder() + "/gone.seq";
        });
        // Both zones at once resolve inside the hit: the path is up.
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (probe->Received(0).empty() && std::chrono::steady_clock::now() < end) {
            probe->Send(0, {0x99, HEAD_INPUT, 100});
            probe->Send(0, {0x99, RIM_INPUT, 100});
            GuiTest::Pump(200, [&] { return !probe->Received(0).empty(); });
        }
        ASSERT_FALSE(probe->Received(0).empty()) << "the pad never played";
        std::printf("a stroke on both zones: %lld frames\n",
                    static_cast<long long>(probe->Received(0)[0].frame - probe->Sent(0).back().frame));
        GuiTest::Pump(100);
        probe->ClearReceived(0);
        previousAnswerer = ModalService::GetAnswerer();
    }
    void TearDown() override {
        ModalService::SetAnswerer(previousAnswerer);
        Program& program = GuiTest::TheProgram();
        program.midiDevices->StopInputs();
        program.midiDevices->SetInputs({});
        program.midiDevices->SetOutputs({});
        program.trackStore->DeleteAllTracks();
        probe.reset();
    }

    // Sends one zone's hit at the start of the next cycle; its frame.
    int64_t HitZone(unsigned char input) {
        const size_t before = probe->Sent(0).size();
        probe->Send(0, {0x99, input, 90});
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (probe->Sent(0).size() == before && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(1ms);
        const std::vector<ProbeMessage> sent = probe->Sent(0);
        return sent.size() > before ? sent.back().frame : -1;
    }

    // Frames from the hit to its note, or -1 when the note did not come.
    int64_t Latency(int64_t hitFrame, unsigned char note) {
        for (const ProbeMessage& message : probe->Received(0))
            if (message.bytes == Bytes{0x99, note, 90}) return message.frame - hitFrame;
        return -1;
    }

    // The wait time, then the note leaves at the start of a cycle: at most
    // one period later, and one period more of tolerance for where in its
    // cycle the hit was taken (the engine stamps it when its cycle is
    // processed). One period more again for a machine so busy that the
    // resolver's wake-up misses the start of the cycle it was due in (on two
    // cores beside two busy loops: 2 hits of 60 took 1024 frames, the rest
    // 768). A resolver that waited for the GUI thread would take thousands.
    int64_t Bound() const {
        return static_cast<int64_t>(probe->SampleRate()) * WAIT_MS / 1000 + 3 * probe->Period();
    }

    std::unique_ptr<JackMidiProbe> probe;
    ModalService::Answerer previousAnswerer;
};

struct Zone {
    const char* name;
    unsigned char input;
    unsigned char note;
};
const Zone ZONES[] = {{"rim only", RIM_INPUT, RIM_NOTE}, {"head only", HEAD_INPUT, HEAD_NOTE}};

// The pad whose sequence file is gone brings up its box; while it stays
// open, a lonely zone of the two-zone pad is struck.
TEST_F(StageTiming, LonelyZoneLeavesOnTimeWhileAMessageBoxIsOpen) {
    for (const Zone& zone : ZONES) {
        SCOPED_TRACE(zone.name);
        probe->ClearReceived(0);
        int64_t hitFrame = -1;
        bool boxShown = false;
        ModalService::SetAnswerer([&](const ModalRequest& request) {
            if (!request.message.Contains("does not exist")) return previousAnswerer(request);
            boxShown = true;
            hitFrame = HitZone(zone.input);
            HoldBoxOpenUntil([&] { return Latency(hitFrame, zone.note) >= 0; }, 2s);
            ModalAnswer answer;
            answer.code = wxOK;
            return answer;
        });
        probe->Send(0, {0x99, SEQUENCE_INPUT, 100});
        GuiTest::Pump(5000, [&] { return boxShown; });
        ASSERT_TRUE(boxShown) << "the missing sequence file's box never came";
        GuiTest::Pump(100);
        ASSERT_GE(hitFrame, 0);
        const int64_t latency = Latency(hitFrame, zone.note);
        EXPECT_GE(latency, 0) << "the note never left while the box was open";
        EXPECT_LE(latency, Bound()) << "frames from the hit to its note";
        std::printf("%s, box open: %lld frames (bound %lld)\n", zone.name,
                    static_cast<long long>(latency), static_cast<long long>(Bound()));
    }
}

TEST_F(StageTiming, LonelyZoneLeavesOnTimeWhileTheGuiThreadIsBlocked) {
    for (const Zone& zone : ZONES) {
        SCOPED_TRACE(zone.name);
        probe->ClearReceived(0);
        const int64_t hitFrame = HitZone(zone.input);
        ASSERT_GE(hitFrame, 0);
        std::this_thread::sleep_for(GUI_BLOCK);  // the GUI thread runs nothing meanwhile
        const int64_t latency = Latency(hitFrame, zone.note);
        EXPECT_GE(latency, 0) << "the note did not leave while the GUI thread was blocked";
        EXPECT_LE(latency, Bound()) << "frames from the hit to its note";
        std::printf("%s, GUI blocked: %lld frames (bound %lld)\n", zone.name,
                    static_cast<long long>(latency), static_cast<long long>(Bound()));
        GuiTest::Pump(50);
    }
}

}  // namespace
