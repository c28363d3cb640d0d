/*
 * Converts event lists to and from the media file image. KvmFileImage writes the count and then
 * seven int32 fields per event. ParseKvmImage reads the records back, stopping at the records
 * actually present and leaving out those of unknown type or drum type. ReadKvmFile loads the bytes
 * and checks the event limit before parsing. WriteKvmFile hands the image to an atomic save.
 */
#include "playback/KvmFile.h"

#include <algorithm>
#include <string>

#include "storage/AtomicSave.h"
#include "storage/BoundedReader.h"
#include "storage/ByteWriter.h"

namespace {

bool IsStoredEvent(const KvmEvent& e) {
    return e.type >= KVM_EVENT_HIT && e.type <= KVM_EVENT_CC && e.note >= 0 &&
           e.note < KVM_DRUM_TYPES;
}

}  // namespace

std::vector<uint8_t> KvmFileImage(const std::vector<KvmEvent>& events) {
    ByteWriter out;
    // Reserves the exact size: the 4-byte count plus 28 bytes per event, so 3 events take 88
    // bytes.
    out.Reserve(4 + events.size() * KVM_EVENT_BYTES);
    out.WriteInt32(static_cast<int32_t>(events.size()));
    for (const KvmEvent& e : events)
        for (int32_t v : {e.type, e.note, e.time, e.reserved3, e.reserved4, e.value, e.reserved6})
            out.WriteInt32(v);
    return out.Release();
}

std::vector<KvmEvent> ParseKvmImage(const std::vector<uint8_t>& image, int* dropped) {
    std::vector<KvmEvent> events;
    if (dropped) *dropped = 0;
    BoundedReader in(image);
    const int32_t count = in.ReadInt32();
    // The count is the only length the file gives: read what is there.
    const size_t present = in.left() / KVM_EVENT_BYTES;
    // For example, a count of 5 with 100 bytes after it gives present = 3, so only 3 records are
    // read; a count of 0 or below reads none.
    const size_t wanted = count > 0 ? std::min(static_cast<size_t>(count), present) : 0;
    events.reserve(wanted);
    for (size_t k = 0; k < wanted; ++k) {
        KvmEvent e;
        for (int32_t* field :
             {&e.type, &e.note, &e.time, &e.reserved3, &e.reserved4, &e.value, &e.reserved6})
            *field = in.ReadInt32();
        // A dropped record still consumes its 28 bytes, so the next record stays aligned.
        if (IsStoredEvent(e))
            events.push_back(e);
        else if (dropped)
            ++*dropped;
    }
    return events;
}

KvmReadResult ReadKvmFile(const std::string& path, std::vector<KvmEvent>& events,
                          std::string& error) {
    std::vector<uint8_t> image;
    if (!ReadFileBytes(path, image, KVM_MAX_FILE_BYTES, &error)) return KvmReadResult::FAILED;
    if (image.empty()) return KvmReadResult::EMPTY;
    BoundedReader in(image);
    const int32_t count = in.ReadInt32();
    // Uses the same formula as ParseKvmImage, so the limit applies to the records that would be
    // parsed, counting those later dropped.
    const size_t held =
        count > 0 ? std::min(static_cast<size_t>(count), in.left() / KVM_EVENT_BYTES) : 0;
    if (held > KVM_MAX_EVENTS) {
        error = "Cannot read media file: " + path + "\nit holds " + std::to_string(held) +
                " events, more than the " + std::to_string(KVM_MAX_EVENTS) +
                " a media document may hold";
        return KvmReadResult::FAILED;
    }
    events = ParseKvmImage(image);
    return KvmReadResult::READ;
}

bool WriteKvmFile(const std::string& path, const std::vector<KvmEvent>& events,
                  std::string& error) {
    return SaveFileAtomically(path, KvmFileImage(events), &error);
}
