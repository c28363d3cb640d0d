#pragma once

#include "engine/EngineLineRing.h"
#include "engine/EngineOutlet.h"
#include "engine/MessageService.h"
#include "engine/TrackStore.h"
#include "widgets/GuiWake.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <wx/event.h>

// The GUI side of what the engine shows. The engine calls it on audio, MIDI
// and GUI threads with its lock held, so every call returns at once without
// allocating: status lines, monitor lines and message boxes go as records
// into a fixed ring, meter levels into a fixed table, and each post wakes the
// GUI thread once (GuiWake: no lock, no allocation), where the engine
// window's pass makes the texts and hands them on. A message box of one
// caption and text is shown once until it is closed, however often the
// engine asks for it meanwhile. Learned values (rare: only while a dialog
// learns) are queued to the GUI thread, and so is the "Channel in use"
// question, which is asked there one at a time and answered to the engine
// (AnswerLearnQuestion) without its lock held. The boxes and the question
// are shown, on the GUI thread only, through the message service the
// outlet is given. Queued calls that have not run when the outlet is
// destroyed are dropped with it.
class GuiEngineOutlet : public EngineOutlet, public wxEvtHandler {
public:
    using LineSink = std::function<void(int kind, const std::string& text)>;
    using MonitorSink = std::function<void(const std::string& text)>;
    using LearnedValueSink = std::function<void(int kind, int track, int zone, int value)>;

    GuiEngineOutlet(TrackStore* store, MessageService& messages);

    // The status log and MIDI monitor windows report whether they take lines
    // (they are shown) and take them here; until one exists, nothing is
    // built for it.
    void SetStatusLog(LineSink sink);
    void SetStatusLogShown(bool shown) { statusLogShown = shown; }
    void SetMidiMonitor(MonitorSink sink);
    void SetMidiMonitorShown(bool shown) { midiMonitorShown = shown; }
    // The open settings dialog takes learned timing values here.
    void SetLearnedValueSink(LearnedValueSink sink) { learnedValueSink = std::move(sink); }

    // GUI thread: what runs on the GUI thread after a line, notice or meter
    // level was posted (the engine window's pass); none: nothing runs.
    void SetWakeWork(GuiWake::Work work) { wake.SetWork(std::move(work)); }
    GuiWake& Wake() { return wake; }

    // GUI thread: hands every meter level posted since the last call to the
    // track store's view (the strips).
    void DeliverMeterLevels();
    // GUI thread: makes the texts of every line posted since the last call
    // and hands them to the status log, the MIDI monitor and message boxes.
    void DeliverLines();
    // Lines dropped because the GUI thread fell behind by a full ring.
    uint64_t DroppedLines() const { return lines.Dropped(); }

    void PostLine(const EngineLine& line) override;
    bool IsStatusLogShown() override { return statusLogShown; }
    void PostStatusLine(int kind, const std::string& text) override;
    bool IsMidiMonitorShown() override { return midiMonitorShown; }
    void PostMonitorLine(const std::string& text) override;
    void PostMeterLevel(int track, int level) override;
    void PostMessageBox(const std::string& caption, const std::string& text) override;
    void PostLearnedValue(int kind, int track, int zone, int value) override;
    bool PostLearnQuestion(int track, int zone, int inputId) override;

    // A device layer's notice for the status log (a MIDI output that loses
    // messages), from any thread, maybe under the engine or a layer lock: it
    // is copied into a fixed slot (cut to fit; dropped if every slot is still
    // waiting) and the next delivery of lines hands it on.
    void PostNotice(int kind, const std::string& text);

private:
    // One slot per track number; slot 0 is never a track.
    static constexpr int TRACK_SLOTS = TrackStore::MAX_TRACKS + 1;
    static constexpr int NO_LEVEL = -1;

    TrackStore* store;
    MessageService& messages;
    std::atomic<bool> statusLogShown{false};
    std::atomic<bool> midiMonitorShown{false};
    LineSink statusSink;
    MonitorSink monitorSink;
    LearnedValueSink learnedValueSink;
    // Highest level posted per track since the last delivery, NO_LEVEL if none.
    std::atomic<int> pendingMeter[TRACK_SLOTS];
    EngineLineRing lines;
    bool delivering = false;
    GuiWake wake;

    // A notice waiting for delivery; its state goes FREE -> WRITING -> READY
    // on the posting thread and READY -> FREE on the GUI thread.
    enum NoticeState { NOTICE_FREE, NOTICE_WRITING, NOTICE_READY };
    struct NoticeSlot {
        std::atomic<int> state{NOTICE_FREE};
        int kind = 0;
        std::array<char, 512> text{};
    };
    std::array<NoticeSlot, 8> notices;
    void DeliverNotices();
    // GUI thread: (caption, text) of every box shown or about to be.
    std::set<std::pair<std::string, std::string>> openBoxes;

    // GUI thread: shows the box unless one with its caption and text is open.
    void ShowBoxOnce(const std::string& caption, const std::string& text);

    // GUI thread: the "Channel in use" questions waiting to be asked, and
    // whether one is open now.
    struct LearnQuestion {
        int track, zone, inputId;
    };
    std::deque<LearnQuestion> learnQuestions;
    bool learnQuestionOpen = false;
    void AskLearnQuestions();
};
