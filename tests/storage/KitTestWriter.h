#pragma once
// A kit-file writer of the tests' own, written field by field from the
// format's description rather than from the program's field table, so the
// two check each other. It writes any version's layout and notes where each
// field starts, so tests can damage a chosen field or cut the file there.

#include "engine/TrackRecord.h"
#include "storage/ByteWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class KitTestWriter {
public:
    explicit KitTestWriter(std::string version) : version(std::move(version)) {}

    // The whole file: header, count, blocks of the given tracks, trailer.
    std::vector<uint8_t> Kit(const std::vector<const TrackRecord*>& tracks);
    // Where each field of each block starts: "2.midiNote" is track 2's.
    // "header", "count" and "trailer" too. Filled by Kit.
    const std::map<std::string, size_t>& Offsets() const { return offsets; }
    size_t Offset(const std::string& key) const { return offsets.at(key); }

    // Whether a file of this writer's version holds the field of that name.
    static bool Holds(const std::string& version, const std::string& field);

private:
    void Block(const TrackRecord& t, int track);
    void Mark(int track, const char* field);
    bool After(const char* than) const;

    std::string version;
    ByteWriter out;
    std::map<std::string, size_t> offsets;
};

// Overwrites the int32 at offset.
void PatchInt32(std::vector<uint8_t>& bytes, size_t offset, int32_t value);
