#pragma once
// Saves a file so that a failure never costs the old one: the bytes go to a
// new file beside the target, are flushed to the disk, and only then take the
// target's name in one rename. A reader sees either the old file or the whole
// new one, also after a crash or a full disk.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// True when the file at path now holds exactly the given bytes. On failure
// error (when not null) says what failed and why, the temporary file is
// removed and the old file at path is untouched. A target that is a symbolic
// link stays one: the file it points to is replaced. A file that may not be
// written is not replaced either. After a failure errno holds the system's
// reason, for callers that word their own message.
bool SaveFileAtomically(const std::string& path, const void* data, size_t size, std::string* error);
bool SaveFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string* error);
