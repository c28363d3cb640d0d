#include "playback/SequenceFile.h"

#include "storage/AtomicSave.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

int32_t ReadInt(const unsigned char* p) {
    const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(v);
}

void WriteInt(std::vector<unsigned char>& out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

}  // namespace

bool ReadSequenceFile(const std::string& path, std::vector<SeqEvent>& events) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    if (bytes.empty()) return false;
    events.clear();
    if (bytes.size() < 4) return true;
    const int32_t count = ReadInt(bytes.data());
    const size_t present = (bytes.size() - 4) / SEQ_EVENT_BYTES;
    const size_t wanted = count > 0 ? std::min(static_cast<size_t>(count), present) : 0;
    for (size_t k = 0; k < wanted; ++k) {
        const unsigned char* p = bytes.data() + 4 + k * SEQ_EVENT_BYTES;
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
    error = std::strerror(errno);
    return false;
}
