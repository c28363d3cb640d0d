/*
 * Implements the media document. File commands (New, Load, Save, ImportAudio) show a dialog
 * without the lock, then read or write the .kvm file, find and load the backing audio. Transport
 * commands set the play or record flags and the clock under the lock, then call the sample bank
 * after releasing it. Events and latestUpTo are kept parallel, and latestUpTo holds the running
 * maximum time, so lookups by time use a binary search even when edits leave the events out of
 * order. Every change to the events or lists increments `revision`.
 */
#include "playback/KvmDocument.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

#include "engine/ExecutableFolder.h"
#include "engine/MessageService.h"
#include "playback/KvmDocumentUi.h"
#include "playback/KvmFile.h"
#include "playback/SamplePlayer.h"

namespace {

bool IsFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // Searching resumes past the inserted text, so the replacement is never searched again. For
    // example, "a.kvm" becomes "a.wav".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

int32_t ClampToInt32(int64_t value) {
    // Saturates instead of wrapping: 3000000000 gives 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Copies `from` to `to` through a temporary file beside it, so that a failed
// copy never leaves half an audio file under the name the document loads.
bool CopyFileAtomically(const std::string& from, const std::string& to, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code code;
    // Importing the backing audio onto itself: it is already in place.
    if (fs::exists(to, code) && fs::equivalent(from, to, code)) return true;
    // The copy goes to "<to>.import" and is renamed over `to` only after it completes.
    const std::string temporary = to + ".import";
    if (fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, code)) {
        fs::rename(temporary, to, code);
        if (!code) return true;
    }
    // The message is built before remove(), because remove() overwrites `code`.
    error = "Cannot copy '" + from + "' to '" + to + "': " + code.message();
    fs::remove(temporary, code);
    return false;
}

}  // namespace

KvmDocument::KvmDocument(SamplePlayer* samplePlayer, KvmDocumentUi* dialogs,
                         MessageService* messageBoxes, std::string mediaFolder,
                         Stopwatch::Source now)
    : player(samplePlayer),
      ui(dialogs),
      messages(messageBoxes),
      folder(std::move(mediaFolder)),
      clock(std::move(now)) {
    // Starting at 0 and pausing leaves the clock reading 0 until a transport command starts it.
    clock.Start(0);
    clock.Pause();
}

std::string KvmDocument::DefaultFolder() {
    // The empty last component adds the trailing separator that every `folder + name` join relies
    // on.
    return (std::filesystem::path(ExecutableFolder()) / "Player" / "").string();
}

// The document's messages are plain boxes; a file it cannot read or write
// is reported with the error icon.
void KvmDocument::Message(const std::string& text) {
    // With no message service, nothing is shown.
    if (messages) messages->Show("Message", text, MessageService::PLAIN);
}

void KvmDocument::FileError(const std::string& text) {
    if (messages) messages->Show("Error", text, MessageService::ERROR_ICON);
}

// ---- names and lists ----

std::string KvmDocument::AudioNameFor(const std::string& mediaName, const std::string& extension) {
    // "song.kvm" with "wav" gives "song.wav"; "song" gives "song.wav".
    if (mediaName.find(".kvm") == std::string::npos) return mediaName + "." + extension;
    return ReplaceAll(mediaName, ".kvm", "." + extension);
}

std::vector<int32_t> KvmDocument::RebuildNotes(const KvmEventList& list) {
    // A linear search per event, so the cost grows with events times distinct notes.
    std::vector<int32_t> distinct;
    for (const KvmEvent& e : list)
        if (std::find(distinct.begin(), distinct.end(), e.note) == distinct.end())
            distinct.push_back(e.note);
    return distinct;
}

KvmDocument::ColumnMap KvmDocument::BuildColumnMap(const std::vector<int32_t>& noteList) {
    ColumnMap map{};
    int32_t column = 0;
    // Columns follow drum-type order, not list order: notes {9, 3, 4} give map[3]=1, map[4]=2,
    // map[9]=3. Other entries stay 0, and notes outside 3 to 24 are ignored.
    for (int type = KVM_FIRST_COLUMN_TYPE; type < KVM_COLUMN_TYPES; ++type)
        if (std::find(noteList.begin(), noteList.end(), type) != noteList.end())
            map[static_cast<size_t>(type)] = ++column;
    return map;
}

void KvmDocument::RebuildLists() {
    Held held = Hold();
    // The lists are rebuilt under the lock and `revision` is bumped, so windows recopy them.
    notes = RebuildNotes(events);
    columnOfNote = BuildColumnMap(notes);
    ++revision;
}

// ---- files ----

bool KvmDocument::WriteFile() {
    // The events are copied under the lock, and the file is written after the lock is released.
    const std::vector<KvmEvent> snapshot = Events();
    std::error_code ignored;
    // A failure here is ignored; the write below then fails and is reported.
    std::filesystem::create_directories(folder, ignored);
    std::string error;
    const bool written = WriteKvmFile(MediaPath(), snapshot, error);
    // Runs even when the write failed.
    RebuildLists();
    if (!written) FileError(error);
    return written;
}

void KvmDocument::ReadFile() {
    std::vector<KvmEvent> read;
    std::string error;
    const KvmReadResult result = ReadKvmFile(MediaPath(), read, error);
    // Only a successful read replaces the events. Any other result keeps the events that were
    // there.
    if (result == KvmReadResult::READ) {
        // Built before the lock is taken: the hooks wait only for the swap.
        KvmEventList list(read.begin(), read.end());
        std::deque<int32_t> index;
        int32_t latest = std::numeric_limits<int32_t>::min();
        // The index is the running maximum: times 10, 5, 20 give 10, 10, 20.
        for (const KvmEvent& e : list) index.push_back(latest = std::max(latest, e.time));
        Held held = Hold();
        // After the swaps, `list` holds the old events. It is destroyed after `held`, so they are
        // freed after the lock is released.
        events.swap(list);
        latestUpTo.swap(index);
        ++revision;
    }
    RebuildLists();
    // The error is reported after the lock is released.
    if (result == KvmReadResult::FAILED) FileError(error);
}

void KvmDocument::FindAudioFile() {
    audioFileName.clear();
    // The wave file is looked for before the MP3. When neither exists, the audio name stays empty.
    for (const char* extension : {"wav", "mp3"}) {
        const std::string name = AudioNameFor(fileName, extension);
        if (IsFile(folder + name)) {
            audioFileName = name;
            return;
        }
    }
}

void KvmDocument::LoadAudio() {
    // The previous record is dropped before loading, so a failed load leaves no audio.
    audio.reset();
    audioPath.clear();
    if (audioFileName.empty() || player == nullptr) return;
    const std::string path = folder + audioFileName;
    const int index = player->Load(path, -1);
    // A negative index means the bank did not load the file.
    if (index < 0) return;
    audio = player->Record(index);
    // `audioPath` is set only for audio actually loaded, so UnloadAudio and StopAudio act only on
    // that.
    if (audio) audioPath = path;
}

void KvmDocument::UnloadAudio() {
    // Stopping and unloading in the bank need both a bank and a loaded path.
    if (player != nullptr && !audioPath.empty()) player->Unload(audioPath);
    audio.reset();
    audioPath.clear();
}

std::shared_ptr<const SampleRecord> KvmDocument::Audio() {
    // The cached record is reused while the bank still has it loaded.
    if (audio && audio->IsLoaded()) return audio;
    audio.reset();
    if (player == nullptr || audioPath.empty()) return nullptr;
    // The bank let the record go: a reload put a new one under the same path.
    for (int i = player->SampleCount() - 1; i >= 0 && !audio; --i) {
        std::shared_ptr<const SampleRecord> record = player->Record(i);
        if (record && record->path == audioPath && record->IsLoaded()) audio = record;
    }
    return audio;
}

int32_t KvmDocument::GetAudioLength() {
    const std::shared_ptr<const SampleRecord> record = Audio();
    if (!record || record->sampleRate <= 0) return 0;
    // 441000 frames at 44100 Hz give 10000 ms. The product is taken in 64 bits.
    return ClampToInt32(int64_t{record->totalFrames} * 1000 / record->sampleRate);
}

void KvmDocument::ForgetBank() {
    // Pausing comes first, while `player` is still set, so the bank's playback is stopped.
    Pause();
    audio.reset();
    audioPath.clear();
    // With no bank, the audio and transport calls that need one do nothing.
    player = nullptr;
}

void KvmDocument::Clear() {
    // The transport is stopped before the events go.
    Stop();
    fileName.clear();
    {
        Held held = Hold();
        events.clear();
        latestUpTo.clear();
        ++revision;
    }
    // Outside the lock, because the bank is never called with it held.
    UnloadAudio();
}

// ---- commands ----

void KvmDocument::New() {
    Clear();
    // With no dialog service, the choice counts as cancelled.
    const KvmDocumentUi::Choice choice =
        ui ? ui->ChooseFile(KvmDocumentUi::FileDialog::NEW_MEDIA, folder, fileName)
           : KvmDocumentUi::Choice{};
    // A cancelled dialog leaves the document cleared.
    if (!choice.chosen) return;
    fileName = choice.name;
    // Writes the empty part under the new name.
    WriteFile();
    FindAudioFile();
    LoadAudio();
}

void KvmDocument::Load() {
    // Load does not clear first; the events are replaced only by a successful read.
    Stop();
    const KvmDocumentUi::Choice choice =
        ui ? ui->ChooseFile(KvmDocumentUi::FileDialog::LOAD_MEDIA, folder, "")
           : KvmDocumentUi::Choice{};
    if (!choice.chosen) return;
    fileName = choice.name;
    ReadFile();
    FindAudioFile();
    LoadAudio();
}

void KvmDocument::Save() {
    Stop();
    // A save needs backing audio first.
    if (!Audio()) {
        Message("Please Import an audio file first");
        return;
    }
    // With no file name, nothing is written and nothing is reported.
    if (fileName.empty()) return;
    const bool written = WriteFile();
    FindAudioFile();
    LoadAudio();
    if (written) Message("SAVED - " + fileName);
}

void KvmDocument::ImportAudio() {
    const KvmDocumentUi::Choice choice =
        ui ? ui->ChooseFile(KvmDocumentUi::FileDialog::IMPORT_AUDIO, "", "")
           : KvmDocumentUi::Choice{};
    if (!choice.chosen) return;
    // With no dot, the whole name is taken as the extension.
    const size_t dot = choice.name.rfind('.');
    std::string extension = dot == std::string::npos ? choice.name : choice.name.substr(dot + 1);
    // The media file is checked after the dialog, so a chosen file is dropped when none exists.
    if (fileName.empty()) {
        Message("Please Create or Load an kvm file first");
        return;
    }
    // Only a wave or MP3 file can become the backing audio; any other name
    // could land on a file of the folder that is not the audio copy.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != "wav" && extension != "mp3") {
        FileError("Cannot import '" + choice.name + "': only wave and MP3 files can be imported.");
        return;
    }
    // The chosen file's path, joined from the dialog's folder and name.
    const std::string source = (std::filesystem::path(choice.folder) / choice.name).string();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string error;
    // The copy takes the media file's name with the lower-cased extension: "song.kvm" with "X.MP3"
    // gives "song.mp3".
    if (!CopyFileAtomically(source, folder + AudioNameFor(fileName, extension), error))
        FileError(error);
    // A wave file is preferred, so an imported MP3 is not picked up while a wave file of the same
    // name exists.
    FindAudioFile();
    LoadAudio();
}

// ---- transport ----

void KvmDocument::Play() {
    // Stop puts the clock at 0, so Play always starts from the beginning.
    Stop();
    StartAudio(Start::PLAY);
}

void KvmDocument::PlayFromPosition() {
    StartAudio(Start::FROM_POSITION);
}

void KvmDocument::Record() {
    StartAudio(Start::RECORD);
}

void KvmDocument::StartAudio(Start how) {
    // Nothing starts without a media file name and loaded backing audio.
    if (fileName.empty()) {
        Message("Please load or create an kvm file.");
        return;
    }
    const std::shared_ptr<const SampleRecord> record = Audio();
    if (!record) {
        Message("Please Import an audio file first");
        return;
    }
    int64_t t = 0;
    {
        Held held = Hold();
        // Recording and scoring exclude each other. Only scoring resets the hit counters.
        if (how == Start::RECORD) {
            recording = true;
            playing = false;
        } else {
            goodHits = badHits = 0;
            playing = true;
            recording = false;
        }
        // The clock restarts from the time it was paused at, so playback resumes where it stopped.
        t = clock.Time();
        clock.Start(t);
    }
    // The start is computed from the same `t` the clock restarted at, so audio and clock agree.
    player->Play(audioPath, StartPosition(t, record->sampleRate, record->channels), false);
}

int32_t KvmDocument::StartPosition(int64_t timeMs, int32_t sampleRate, int32_t channels) {
    // Negative times start at 0. 1500 ms at 44100 Hz in stereo gives 66150 frames, times 2, which
    // is 132300. Dividing before multiplying by channels keeps the start on a whole frame.
    return ClampToInt32(std::max<int64_t>(timeMs, 0) * sampleRate / 1000 * channels);
}

void KvmDocument::StopAudio() {
    if (player != nullptr && !audioPath.empty()) player->Stop(audioPath);
}

void KvmDocument::Pause() {
    // The audio is stopped before the lock is taken.
    StopAudio();
    Held held = Hold();
    playing = recording = false;
    clock.Pause();
}

void KvmDocument::Stop() {
    StopAudio();
    Held held = Hold();
    playing = recording = false;
    clock.Start(0);
    clock.Pause();
}

void KvmDocument::Seek(int64_t ms) {
    Held held = Hold();
    // Negative times are taken as 0, and the clock stays paused at the new time.
    clock.Start(std::max<int64_t>(ms, 0));
    clock.Pause();
}

// ---- events ----

size_t KvmDocument::FirstAtOrAfter(int64_t time, size_t count) const {
    // latestUpTo never decreases, so lower_bound applies. For times 10, 5, 20 (index 10, 10, 20),
    // time 7 gives 0, and 10 is the first event at or after 7.
    const auto begin = latestUpTo.begin();
    return static_cast<size_t>(
        std::lower_bound(begin, begin + static_cast<std::ptrdiff_t>(count), time,
                         [](int32_t latest, int64_t t) { return latest < t; }) -
        begin);
}

void KvmDocument::Insert(int32_t type, int64_t time, int32_t note, int32_t value) {
    // A document holds no more than a file of it may.
    if (events.size() >= KVM_MAX_EVENTS) return;
    KvmEvent event;
    event.type = type;
    event.note = note;
    // Times beyond 32 bits saturate.
    event.time = ClampToInt32(time);
    event.value = value;
    // Before the first event at or after the new time. Every event before it
    // is earlier, and the latest up to each later one is at least as late as
    // the new time: the index only gains the new time at the same place.
    const size_t at = FirstAtOrAfter(event.time, events.size());
    events.insert(events.begin() + static_cast<std::ptrdiff_t>(at), event);
    // The entry equals the new time. Every earlier entry is smaller, and every later entry is at
    // least as large.
    latestUpTo.insert(latestUpTo.begin() + static_cast<std::ptrdiff_t>(at), event.time);
    ++revision;
}

void KvmDocument::Reindex(size_t first) {
    // The running maximum resumes from the entry before `first`.
    int32_t latest = first > 0 ? latestUpTo[first - 1] : std::numeric_limits<int32_t>::min();
    for (size_t i = first; i < events.size(); ++i) {
        latest = std::max(latest, events[i].time);
        // Once an entry past `first` already holds the running maximum, every later entry is
        // unchanged too. For times 10, 5, 20, moving 5 to 15 rewrites entry 1 and stops at entry
        // 2. Entry `first` itself is always rewritten.
        if (latestUpTo[i] == latest && i > first) break;
        latestUpTo[i] = latest;
    }
}

void KvmDocument::Held::RecordHit(int64_t time, int32_t note, int32_t velocity) {
    doc->Insert(KVM_EVENT_HIT, time, note, velocity);
}

void KvmDocument::Held::RecordControl(int64_t time, int32_t note, int32_t value) {
    doc->Insert(KVM_EVENT_CC, time, note, value);
}

// Searching only the first n - 1 events makes "none" come out as n - 1, so a non-empty list always
// yields an existing index.
int32_t KvmDocument::Held::FindEventIndexAt() const {
    if (doc->events.empty()) return 0;
    // Among the events but the last; the last when none of them is.
    return static_cast<int32_t>(doc->FirstAtOrAfter(doc->clock.Time(), doc->events.size() - 1));
}

bool KvmDocument::Held::MoveEvent(int index, int deltaMs) {
    if (index < 0 || static_cast<size_t>(index) >= doc->events.size()) return false;
    int32_t& time = doc->events[static_cast<size_t>(index)].time;
    // The time is changed in place; the list is not re-sorted.
    time = ClampToInt32(int64_t{time} + deltaMs);
    doc->Reindex(static_cast<size_t>(index));
    ++doc->revision;
    return true;
}

bool KvmDocument::Held::DeleteEvent(int index) {
    if (index < 0 || static_cast<size_t>(index) >= doc->events.size()) return false;
    // Both lists are erased at the same index to stay parallel, and the entries from there on are
    // recomputed.
    doc->events.erase(doc->events.begin() + index);
    doc->latestUpTo.erase(doc->latestUpTo.begin() + index);
    doc->Reindex(static_cast<size_t>(index));
    ++doc->revision;
    return true;
}

void KvmDocument::RecordHit(int64_t time, int32_t note, int32_t velocity) {
    // The temporary holds the lock until the end of the statement.
    Hold().RecordHit(time, note, velocity);
}

void KvmDocument::RecordControl(int64_t time, int32_t note, int32_t value) {
    Hold().RecordControl(time, note, value);
}

int32_t KvmDocument::FindEventIndexAt() {
    return Hold().FindEventIndexAt();
}

int64_t KvmDocument::ClockTime() {
    return Hold().ClockTime();
}

bool KvmDocument::IsPlaying() {
    return Hold().Playing();
}

bool KvmDocument::IsRecording() {
    return Hold().Recording();
}

std::vector<KvmEvent> KvmDocument::Events() {
    const Held held = Hold();
    // The copy is taken while the lock is held.
    return std::vector<KvmEvent>(held.Events().begin(), held.Events().end());
}
