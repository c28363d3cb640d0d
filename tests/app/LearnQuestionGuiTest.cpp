// The "Channel in use" question inside the running program: an audio hit
// that a learning settings window would take, on an input that zones
// already listen to, raises it from a device thread; the program asks it on
// the GUI thread through its modal service, one question at a time and
// never with the engine lock held, and the answer reaches the engine.

#include "GuiTestApp.h"

#include "app/MainPanel.h"
#include "app/Program.h"
#include "engine/InputLearning.h"
#include "engine/LearnThread.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "widgets/ModalService.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>
#include <wx/toplevel.h>

namespace {

// The input both zones below listen to: channel 2 of audio device 0.
const int INPUT = INPUT_ID_AUDIO + 0 * INPUT_ID_DEVICE_STEP + 1;

// The learn thread's wall clock, moved by the test.
struct LearnClock {
    static inline std::atomic<int64_t> seconds{1000};
    static int64_t Now() { return seconds; }
};

// What the answerer saw of one question.
struct Asked {
    wxString caption, message;
    long style;
    bool onGuiThread;
    bool engineLockFree;
    int openAtOnce;
};

class LearnQuestionTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = GuiTest::TheProgram().trackStore;
        store->AddTriggerTrack();
        store->AddTriggerTrack();
        store->AddTriggerTrack();
        store->tracks[1].inputId[0] = INPUT;
        store->tracks[3].inputId[2] = INPUT;
        LearnClock::seconds = 1000;
        LearnThread::SetClock(&LearnClock::Now);
        ASSERT_NE(LearnThread::Start(TRACK_TRIGGER,
                                     [this](const LearnEvent& event) {
                                         std::lock_guard<std::mutex> lock(mutex);
                                         ended = event;
                                     }),
                  0);
    }
    void TearDown() override {
        LearnThread::StopAll();
        LearnThread::SetClock(nullptr);
        store->DeleteAllTracks();
    }

    // Answers each question with the next of `answers` and notes how it was asked.
    ModalService::Answerer Answering(std::vector<int> answers) {
        return [this, answers](const ModalRequest& request) {
            const int open = ++openQuestions;
            // Another thread tries the lock: the asking thread must not hold it.
            const bool lockFree = std::async(std::launch::async, [] {
                                      if (!Process::engineLock.try_lock()) return false;
                                      Process::engineLock.unlock();
                                      return true;
                                  }).get();
            // Whatever else is posted meanwhile runs now, as under a real box.
            GuiTest::Pump(50);
            asked.push_back({request.caption, request.message, request.style, wxThread::IsMain(),
                             lockFree, open});
            --openQuestions;
            ModalAnswer answer;
            answer.code = asked.size() <= answers.size() ? answers[asked.size() - 1] : wxNO;
            return answer;
        };
    }

    // A hit on the shared input, from a device thread.
    static void HitFromDeviceThread() {
        std::thread device([] {
            std::vector<unsigned char> message{0, 1, 100};
            Process::Send(SIGNAL_AUDIO, "Card", 0, message);
        });
        device.join();
    }

    std::optional<LearnEvent> Ended() {
        std::lock_guard<std::mutex> lock(mutex);
        return ended;
    }
    bool WaitForEnd() {
        GuiTest::Pump(3000, [this] { return Ended().has_value(); });
        return Ended().has_value();
    }

    TrackStore* store = nullptr;
    std::vector<Asked> asked;
    int openQuestions = 0;
    std::mutex mutex;
    std::optional<LearnEvent> ended;
};

TEST_F(LearnQuestionTest, YesToEveryQuestionMovesTheInputToTheLearningWindow) {
    ScopedModalAnswerer answerer(Answering({wxYES, wxYES}));
    HitFromDeviceThread();
    EXPECT_TRUE(asked.empty()) << "nothing may be asked on the device thread";
    ASSERT_TRUE(WaitForEnd());

    ASSERT_EQ(asked.size(), 2u);  // one per zone that used the input
    for (const Asked& question : asked) {
        EXPECT_EQ(question.caption, "Channel in use");
        EXPECT_EQ(question.message,
                  "This device channel is allready set to another track, switch it to this "
                  "track?");
        EXPECT_EQ(question.style & (wxYES_NO | wxSTAY_ON_TOP),
                  static_cast<long>(wxYES_NO | wxSTAY_ON_TOP));
        EXPECT_TRUE(question.onGuiThread);
        EXPECT_TRUE(question.engineLockFree);
        EXPECT_EQ(question.openAtOnce, 1);
    }
    EXPECT_EQ(store->tracks[1].inputId[0], 0);
    EXPECT_EQ(store->tracks[3].inputId[2], 0);
    EXPECT_EQ(Ended()->inputId, INPUT);
    EXPECT_EQ(Ended()->text.device, "Device: Card");
    EXPECT_EQ(Ended()->text.channel, "Audio IN Channel: 2");
    EXPECT_FALSE(Process::learnHold);
}

TEST_F(LearnQuestionTest, NoLeavesTheZonesAsTheyWereAndTheLearnEndsEmpty) {
    ScopedModalAnswerer answerer(Answering({wxNO}));
    HitFromDeviceThread();
    GuiTest::Pump(10000, [this] { return !asked.empty() && !Process::learnHold; });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(Process::learnHold);
    // The learn runs out without an input.
    LearnClock::seconds += LearnThread::TIME_OUT_SECONDS;
    LearnThread::Notify();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Ended()->inputId, 0);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(store->tracks[1].inputId[0], INPUT);
    EXPECT_EQ(store->tracks[3].inputId[2], INPUT);
}

TEST_F(LearnQuestionTest, HitsWhileAQuestionIsOpenAskNothingMore) {
    ScopedModalAnswerer answerer([this](const ModalRequest& request) {
        // The drummer keeps playing while the box is up.
        for (int hit = 0; hit < 3; ++hit) HitFromDeviceThread();
        return Answering({wxYES, wxYES})(request);
    });
    HitFromDeviceThread();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(asked.size(), 2u);
    for (const Asked& question : asked) EXPECT_EQ(question.openAtOnce, 1);
    EXPECT_EQ(Ended()->inputId, INPUT);
}

}  // namespace
