#pragma once
// The two directions of a connection to the update server, as the protocol
// code sees them: whole reads and whole writes that either complete or fail.
// The client's socket is one implementation; tests feed byte fixtures.

#include <cstddef>

class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Reads exactly `size` bytes; false when the connection failed or closed
    // before they all arrived.
    virtual bool Read(void* data, size_t size) = 0;
    // Writes all `size` bytes; false on any failure.
    virtual bool Write(const void* data, size_t size) = 0;
};
