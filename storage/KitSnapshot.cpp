#include "storage/KitSnapshot.h"

#include "storage/ByteWriter.h"
#include "storage/TrackFields.h"

#include <memory>

namespace {

void WriteSlot(const TrackRecord& track, ByteWriter& out) {
    out.WriteInt32(track.x);
    out.WriteInt32(track.y);
    out.WriteInt32(track.number);
    WriteStoredFields(track, out);
}

}  // namespace

std::vector<uint8_t> KitSnapshot::ImageOf(const TrackStore& store) {
    // One record in kit-file form compares exactly as the fields do one by
    // one: each text and point list carries its length before its content.
    ByteWriter out;
    out.Reserve(TrackStore::MAX_TRACKS * 10000);
    for (int slot = 1; slot <= TrackStore::MAX_TRACKS; ++slot) WriteSlot(store.tracks[slot], out);
    return out.bytes();
}

void KitSnapshot::Take(const TrackStore& live) {
    image = ImageOf(live);
}

bool KitSnapshot::IsModified(const TrackStore& live) const {
    if (!image.empty()) return ImageOf(live) != image;
    // Never taken: compare with 100 empty slots.
    const auto blank = std::make_unique<TrackRecord>();
    ByteWriter empty;
    for (int slot = 1; slot <= TrackStore::MAX_TRACKS; ++slot) WriteSlot(*blank, empty);
    return ImageOf(live) != empty.bytes();
}
