/*
 * Reads and writes the little-endian sequence file image: a 32-bit count, then seven 32-bit fields
 * per event. ReadSequenceFile sizes its read from the file length and the count together, then
 * keeps only playable events. WriteSequenceFile builds the whole image in memory and hands it to
 * the atomic save.
 */
#include "playback/SequenceFile.h"

#include "storage/AtomicSave.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Assembles four bytes least significant first; four 0xFF bytes give -1 through the
// unsigned-to-signed cast.
int32_t ReadInt(const unsigned char* p) {
    const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(v);
}

// Emits the value least significant byte first, the inverse of ReadInt.
void WriteInt(std::vector<unsigned char>& out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

}  // namespace

bool ReadSequenceFile(const std::string& path, std::vector<SeqEvent>& events,
                      std::string* refusal) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // A zero-length file, or a failed seek or tell, gives false and leaves events untouched.
    if (size <= 0 || !file) return false;
    if (size < 4) {
        events.clear();
        return true;
    }
    unsigned char head[4];
    file.read(reinterpret_cast<char*>(head), sizeof head);
    const int32_t count = ReadInt(head);
    // Counts whole records after the count and ignores a trailing partial record. Example: a
    // 64-byte file with count 5 has 60 bytes of records, room for 2, so wanted is 2.
    const size_t present = static_cast<size_t>(size - 4) / SEQ_EVENT_BYTES;
    const size_t wanted = count > 0 ? std::min(static_cast<size_t>(count), present) : 0;
    if (wanted > static_cast<size_t>(MAX_SEQ_EVENTS)) {
        if (refusal != nullptr)
            *refusal = "Cannot read sequence file: " + path + "\nit holds " +
                       std::to_string(wanted) + " events, more than the " +
                       std::to_string(MAX_SEQ_EVENTS) + " a sequence may hold";
        return false;
    }
    events.clear();
    // Only the records the count names are read.
    std::vector<unsigned char> bytes(wanted * SEQ_EVENT_BYTES);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Using gcount covers a short read: only complete records that were actually read are decoded.
    const size_t read = static_cast<size_t>(file.gcount()) / SEQ_EVENT_BYTES;
    events.reserve(read);
    for (size_t k = 0; k < read; ++k) {
        const unsigned char* p = bytes.data() + k * SEQ_EVENT_BYTES;
        SeqEvent e;
        e.type = ReadInt(p);
        e.note = ReadInt(p + 4);
        e.time = ReadInt(p + 8);
        e.status = ReadInt(p + 12);
        e.data1 = ReadInt(p + 16);
        e.data2 = ReadInt(p + 20);
        e.reserved6 = ReadInt(p + 24);
        if (IsPlayableEvent(e)) events.push_back(e);
    }
    return true;
}

bool WriteSequenceFile(const std::string& path, const std::vector<SeqEvent>& events,
                       std::string& error) {
    std::vector<unsigned char> bytes;
    bytes.reserve(4 + events.size() * SEQ_EVENT_BYTES);
    WriteInt(bytes, static_cast<int32_t>(events.size()));
    for (const SeqEvent& e : events)
        for (int32_t v : {e.type, e.note, e.time, e.status, e.data1, e.data2, e.reserved6})
            WriteInt(bytes, v);

    if (SaveFileAtomically(path, bytes.data(), bytes.size(), nullptr)) return true;
    // The reason comes from errno as the atomic save left it.
    error = std::strerror(errno);
    return false;
}
