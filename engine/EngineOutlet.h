#pragma once
// The one way the engine reaches windows (playback has its own interface,
// PlaybackTaps). The engine runs on audio and MIDI threads, so an
// implementation posts to the GUI thread and returns at once; it never waits
// for the GUI (the engine lock is held). Every method has a harmless default,
// so the engine runs headless; the main panel installs the real outlet with
// Process::SetOutlet, tests a recorder.

#include "engine/EngineLine.h"

#include <string>

// Which box of an open settings dialog a learned timing value belongs to.
enum LearnedValueKind { LEARNED_RETRIGGER_TIME = 1, LEARNED_WAIT_TIME = 2 };

class EngineOutlet {
public:
    virtual ~EngineOutlet() = default;

    // A status line, monitor line or message box as the engine makes it: a
    // fixed-size record, so that the hit allocates nothing. The GUI outlet
    // queues it and makes the text on the GUI thread; by default the text is
    // made here and handed to the text-level calls below (tests, tools).
    virtual void PostLine(const EngineLine& line);

    // Status log: does it take lines (shown, or writing them to its file while
    // hidden; lines are built only then) / take one line.
    virtual bool IsStatusLogShown() { return false; }
    virtual void PostStatusLine(int kind, const std::string& text) {
        (void)kind;
        (void)text;
    }

    // MIDI monitor: is it shown / take one line.
    virtual bool IsMidiMonitorShown() { return false; }
    virtual void PostMonitorLine(const std::string& text) { (void)text; }

    // Meter of track j's strip gets level 0..100.
    virtual void PostMeterLevel(int track, int level) {
        (void)track;
        (void)level;
    }

    // An engine message box (kept on top, OK button), shown later on the GUI thread.
    virtual void PostMessageBox(const std::string& caption, const std::string& text) {
        (void)caption;
        (void)text;
    }

    // The "Channel in use" question about zone (0..2) of track, which already
    // listens to inputId, asked on the GUI thread, one at a time; the answer
    // goes to AnswerLearnQuestion. False when no window can ask: the input is
    // then not captured.
    virtual bool PostLearnQuestion(int track, int zone, int inputId) {
        (void)track;
        (void)zone;
        (void)inputId;
        return false;
    }

    // A learned timing value for the open settings dialog of track/zone.
    virtual void PostLearnedValue(int kind, int track, int zone, int value) {
        (void)kind;
        (void)track;
        (void)zone;
        (void)value;
    }
};
