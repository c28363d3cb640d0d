#pragma once
// Writes a whole buffer to an open file, going on after a signal or a short
// write.

#include <cstddef>

// Whether all `size` bytes went out.
bool WriteAll(int fd, const void* data, size_t size);
