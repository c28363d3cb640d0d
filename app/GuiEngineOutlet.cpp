/*
 * Posts from engine threads either go into lock-free stores (the meter table, the line ring and
 * the notice slots) followed by a wake, or are queued to the GUI thread with CallAfter. On the GUI
 * thread, DeliverMeterLevels and DeliverLines empty those stores into the sinks, the track view
 * and message boxes. ShowBoxOnce and AskLearnQuestions use the openBoxes set and the
 * learnQuestions queue so that each box and each question is open only once.
 */
#include "app/GuiEngineOutlet.h"

#include "engine/InputLearning.h"
#include "engine/TrackStore.h"
#include "engine/TrackStoreView.h"

#include <algorithm>
#include <wx/toplevel.h>
#include <wx/weakref.h>

GuiEngineOutlet::GuiEngineOutlet(TrackStore* trackStore, MessageService& messageService)
    : store(trackStore), messages(messageService) {
    // Every slot starts empty, so a delivery hands nothing on for a track until a level is posted
    // for it.
    for (auto& level : pendingMeter) level.store(NO_LEVEL, std::memory_order_relaxed);
}

void GuiEngineOutlet::SetStatusLog(LineSink sink) {
    statusSink = std::move(sink);
}

void GuiEngineOutlet::SetMidiMonitor(MonitorSink sink) {
    monitorSink = std::move(sink);
}

void GuiEngineOutlet::PostStatusLine(int kind, const std::string& text) {
    CallAfter([this, kind, text] {
        if (statusSink) statusSink(kind, text);
    });
}

void GuiEngineOutlet::PostMonitorLine(const std::string& text) {
    CallAfter([this, text] {
        if (monitorSink) monitorSink(text);
    });
}

void GuiEngineOutlet::PostMeterLevel(int track, int level) {
    // Track 0 and numbers past the table are dropped without a wake.
    if (track < 1 || track >= TRACK_SLOTS) return;
    std::atomic<int>& slot = pendingMeter[track];
    int seen = slot.load(std::memory_order_relaxed);
    // Keeps the highest level since the last delivery. A failed compare_exchange reloads seen, and
    // the loop stops once the store succeeds or a higher level is already there: posting 40 then
    // 25 leaves 40, and posting 25 then 40 also leaves 40.
    while (level > seen && !slot.compare_exchange_weak(seen, level, std::memory_order_relaxed)) {
    }
    wake.Wake();
}

void GuiEngineOutlet::DeliverMeterLevels() {
    for (int track = 1; track < TRACK_SLOTS; ++track) {
        // Taking and emptying the slot in one exchange means a level posted meanwhile lands in
        // this delivery or the next and is not lost. Levels for tracks above trackCount are
        // discarded.
        const int level = pendingMeter[track].exchange(NO_LEVEL, std::memory_order_relaxed);
        if (level == NO_LEVEL || !store || track > store->trackCount) continue;
        store->view->SetStripMeter(*store, track, level);
    }
}

void GuiEngineOutlet::PostLine(const EngineLine& line) {
    lines.Push(line);
    wake.Wake();
}

void GuiEngineOutlet::DeliverLines() {
    // A sink that runs an event loop must not drain the ring a second time.
    if (delivering) return;
    delivering = true;
    // Notices are handed on before the lines in the ring, under the same guard.
    DeliverNotices();
    lines.Drain([this](const EngineLine& line) {
        switch (line.target) {
            case LINE_STATUS_INPUT:
            case LINE_STATUS_OUTPUT:
                if (statusSink) statusSink(EngineLineStatusKind(line), EngineLineText(line));
                break;
            case LINE_MONITOR:
                if (monitorSink) monitorSink(EngineLineText(line));
                break;
            case LINE_MESSAGE_BOX:
                ShowBoxOnce(EngineLineCaption(line), EngineLineText(line));
                break;
        }
    });
    delivering = false;
}

void GuiEngineOutlet::PostNotice(int kind, const std::string& text) {
    // The compare_exchange claims a slot for one poster only. When all eight are writing or ready,
    // the notice is dropped.
    for (NoticeSlot& slot : notices) {
        int expected = NOTICE_FREE;
        if (!slot.state.compare_exchange_strong(expected, NOTICE_WRITING,
                                                std::memory_order_acquire)) {
            continue;
        }
        // Leaves room for the terminator: a 600-character text keeps 511 characters.
        const size_t length = std::min(text.size(), slot.text.size() - 1);
        std::copy_n(text.data(), length, slot.text.data());
        slot.text[length] = '\0';
        slot.kind = kind;
        // The release store publishes text and kind before READY is seen; it pairs with the
        // acquire load in DeliverNotices.
        slot.state.store(NOTICE_READY, std::memory_order_release);
        wake.Wake();
        return;
    }
}

void GuiEngineOutlet::DeliverNotices() {
    for (NoticeSlot& slot : notices) {
        if (slot.state.load(std::memory_order_acquire) != NOTICE_READY) continue;
        // Copies the text out before the slot is freed, since a poster may reuse the slot as soon
        // as it reads FREE.
        const std::string text(slot.text.data());
        const int kind = slot.kind;
        slot.state.store(NOTICE_FREE, std::memory_order_release);
        if (statusSink) statusSink(kind, text);
    }
}

void GuiEngineOutlet::PostMessageBox(const std::string& caption, const std::string& text) {
    CallAfter([this, caption, text] { ShowBoxOnce(caption, text); });
}

void GuiEngineOutlet::ShowBoxOnce(const std::string& caption, const std::string& text) {
    auto box = std::make_pair(caption, text);
    // A pair that is already pending or showing is not inserted again, so no second box is
    // scheduled.
    if (!openBoxes.insert(box).second) return;
    // Shown from the event loop, not from inside a delivery.
    CallAfter([this, box] {
        messages.Show(box.first, box.second, MessageService::ON_TOP | MessageService::CENTRED);
        // Removed only after Show returns, so the same box can be shown again later.
        openBoxes.erase(box);
    });
}

void GuiEngineOutlet::PostLearnedValue(int kind, int track, int zone, int value) {
    CallAfter([this, kind, track, zone, value] {
        if (learnedValueSink) learnedValueSink(kind, track, zone, value);
    });
}

bool GuiEngineOutlet::PostLearnQuestion(int track, int zone, int inputId) {
    // Engine lock held, maybe on a device thread: the question only posts.
    CallAfter([this, track, zone, inputId] {
        learnQuestions.push_back({track, zone, inputId});
        AskLearnQuestions();
    });
    // Always reports the question as posted.
    return true;
}

void GuiEngineOutlet::AskLearnQuestions() {
    // A question posted while one is open waits for its answer.
    if (learnQuestionOpen) return;
    learnQuestionOpen = true;
    // The outlet may go while a question is open (the program ends under it).
    wxWeakRef<GuiEngineOutlet> self(this);
    // Questions posted while Ask is open arrive through their CallAfter, find learnQuestionOpen
    // set and return at once; this loop then asks them in order.
    while (self && !learnQuestions.empty()) {
        const LearnQuestion question = learnQuestions.front();
        learnQuestions.pop_front();
        const bool yes = messages.Ask(LEARN_QUESTION_CAPTION, LEARN_QUESTION_TEXT,
                                      MessageService::ON_TOP | MessageService::CENTRED);
        // Takes the engine lock; the next question it raises is posted.
        AnswerLearnQuestion(question.track, question.zone, question.inputId, yes);
    }
    // Left untouched if the outlet was destroyed during an Ask, since the member would be gone.
    if (self) learnQuestionOpen = false;
}
