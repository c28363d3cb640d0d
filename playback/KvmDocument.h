#pragma once
// The media document: a recorded part (drum hits and controller changes in
// time order) with its backing audio (a wave or MP3 file of the same name in
// the media folder), the document clock, the play and record state and the
// hit counters. The media player and the media editor both work on the one
// document that the main panel keeps. The audio samples belong to the sample
// bank: the document asks it to load, play, stop and unload them.
//
// Threads: every command runs on the GUI thread. The engine's send-out
// reaches the document through the player's scoring and the editor's
// recording hooks, on whichever thread called the engine. The document's
// lock guards the events, the note list, the column map, the clock, the two
// flags and the counters; the hooks and the windows take it through Hold()
// for each whole check-and-act step or walk over the events. It is never held
// while a dialog shows, a file is read or written or the bank is called.
//
// The engine's hooks hold it inside the engine lock, so what they do under it
// does not grow with the part: the events are indexed by time (the latest
// time up to each event), so scoring and recording search instead of walking,
// and a revision number lets the windows copy the part only when it changed.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "playback/KvmEvent.h"
#include "playback/Stopwatch.h"

class KvmDocumentUi;
class MessageService;
class SamplePlayer;
struct SampleRecord;

class KvmDocument {
public:
    using ColumnMap = KvmColumnMap;

    // `player` is the sample bank (not owned; may be null: no audio ever),
    // `ui` shows the file dialogs (not owned; may be null: every file dialog
    // cancelled), `messages` the message boxes (not owned; may be null: none
    // shown). `folder` is the media folder with a trailing separator; `now`
    // the clock's time source.
    KvmDocument(SamplePlayer* player, KvmDocumentUi* ui, MessageService* messages,
                std::string folder = DefaultFolder(),
                Stopwatch::Source now = Stopwatch::SteadyMilliseconds);
    // The backing audio stays in the bank, which the main panel frees itself.
    ~KvmDocument() = default;
    KvmDocument(const KvmDocument&) = delete;
    KvmDocument& operator=(const KvmDocument&) = delete;

    // "Player" beside the executable, with a trailing separator.
    static std::string DefaultFolder();

    // ---- the file commands, with their dialogs (GUI thread) ---------------
    void New();
    void Load();
    void Save();
    void ImportAudio();

    // ---- transport (GUI thread) -------------------------------------------
    void Play();              // from 0, scoring (the player's "Play")
    void PlayFromPosition();  // from the clock's time, scoring (the editor's "Play")
    void Record();            // from the clock's time, recording
    void Pause();             // audio stopped, flags off, clock kept
    void Stop();              // audio stopped, flags off, clock at 0
    void Seek(int64_t ms);    // clock paused at max(ms, 0); audio and flags untouched

    // ---- the document with its lock held ----------------------------------
    // Everything the hooks and the windows read or change of the events, the
    // clock, the flags and the counters. Keep it only for one step, e.g. a
    // scoring hook: `KvmDocument::Held held = doc.Hold(); if (!held.Playing())
    // return; const int32_t i = held.FindEventIndexAt(); ... held.CountHit(good);`
    class Held {
    public:
        const KvmEventList& Events() const { return doc->events; }
        // Moves on with every change of the events, the note list or the
        // column map: a window keeps its copy while it stays the same.
        uint64_t Revision() const { return doc->revision; }
        const std::vector<int32_t>& Notes() const { return doc->notes; }
        const ColumnMap& ColumnOfNote() const { return doc->columnOfNote; }
        int64_t ClockTime() const { return doc->clock.Time(); }
        bool Playing() const { return doc->playing; }
        bool Recording() const { return doc->recording; }
        int32_t GoodHits() const { return doc->goodHits; }
        int32_t BadHits() const { return doc->badHits; }

        // Inserts before the first event at or after `time`: a new event
        // goes before events of the same millisecond.
        void RecordHit(int64_t time, int32_t note, int32_t velocity);
        void RecordControl(int64_t time, int32_t note, int32_t value);
        // The first event among 0 to n - 2 at or after the clock's time; n - 1
        // when none is; 0 for an empty list.
        int32_t FindEventIndexAt() const;
        // The player's counters.
        void CountHit(bool good) { ++(good ? doc->goodHits : doc->badHits); }

        // The editor's edits. The list is not re-sorted and the note list and
        // column map wait for the next write or read. False when `index`
        // names no event.
        bool MoveEvent(int index, int deltaMs);
        bool DeleteEvent(int index);

    private:
        friend class KvmDocument;
        explicit Held(KvmDocument& document) : hold(document.lock), doc(&document) {}
        std::unique_lock<std::mutex> hold;
        KvmDocument* doc;
    };
    Held Hold() { return Held(*this); }

    // Each of these takes the lock for itself.
    void RecordHit(int64_t time, int32_t note, int32_t velocity);
    void RecordControl(int64_t time, int32_t note, int32_t value);
    int32_t FindEventIndexAt();
    int64_t ClockTime();
    bool IsPlaying();
    bool IsRecording();
    std::vector<KvmEvent> Events();

    // ---- the backing audio (GUI thread) -----------------------------------
    // The bank's current record of the backing audio, or null. Asked afresh
    // each time: a record the bank replaced (a reload for another output
    // rate) is looked up again by its path, one it freed is never read.
    std::shared_ptr<const SampleRecord> Audio();
    // Audio frames x 1000 / rate, rounded down; 0 without audio.
    int32_t GetAudioLength();
    // The bank is about to go (shutdown): the document no longer reaches it
    // and has no audio from here on.
    void ForgetBank();

    const std::string& Folder() const { return folder; }
    const std::string& FileName() const { return fileName; }
    const std::string& AudioFileName() const { return audioFileName; }

    // ---- what the commands are made of (public for the tests) --------------
    bool WriteFile();  // false (reported) when the file could not be saved
    void ReadFile();
    void FindAudioFile();
    void LoadAudio();
    void UnloadAudio();
    void Clear();

    // The backing audio's name for the media file `mediaName` and an audio
    // extension ("wav" or "mp3"): every ".kvm" replaced by "." + extension,
    // or the extension added when the name holds no ".kvm", so that the
    // audio's name never is the media file's own.
    static std::string AudioNameFor(const std::string& mediaName, const std::string& extension);
    // The distinct notes in order of first appearance / the columns of the
    // drum types 3 to 24 that occur in `notes`, numbered from 1 without gaps.
    static std::vector<int32_t> RebuildNotes(const KvmEventList& events);
    static ColumnMap BuildColumnMap(const std::vector<int32_t>& notes);
    // Where the audio starts for a clock time, in interleaved values: the
    // frame at `timeMs` (rounded down) x channels, in 64 bits, so that long
    // songs start at their exact millisecond.
    static int32_t StartPosition(int64_t timeMs, int32_t sampleRate, int32_t channels);

private:
    enum class Start { PLAY, FROM_POSITION, RECORD };
    void StartAudio(Start how);
    void Insert(int32_t type, int64_t time, int32_t note, int32_t value);  // lock held
    // The index entries from `first` on after an event there changed or went
    // (lock held); stops where the entries stay as they were.
    void Reindex(size_t first);
    // Index of the first event at or after `time` among the first `count`
    // events (lock held); `count` when none is.
    size_t FirstAtOrAfter(int64_t time, size_t count) const;
    void StopAudio();
    void RebuildLists();  // takes the lock
    void Message(const std::string& text);
    void FileError(const std::string& text);
    std::string MediaPath() const { return folder + fileName; }

    SamplePlayer* player;  // GUI thread only
    KvmDocumentUi* ui;
    MessageService* messages;
    const std::string folder;
    std::string fileName;
    std::string audioFileName;
    // The path the audio was loaded under, and the bank's record of it.
    std::string audioPath;
    std::shared_ptr<const SampleRecord> audio;

    std::mutex lock;
    KvmEventList events;
    // For each event, the latest time of it and of every event before it: a
    // list the editor left out of order still has a sorted index, and the
    // first of these at or after a time is the first such event.
    std::deque<int32_t> latestUpTo;
    uint64_t revision = 0;
    std::vector<int32_t> notes;
    ColumnMap columnOfNote{};
    Stopwatch clock;
    bool playing = false;
    bool recording = false;
    int32_t goodHits = 0;
    int32_t badHits = 0;
};
