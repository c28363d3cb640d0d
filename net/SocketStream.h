#pragma once
// The client's socket as a ByteStream: whole reads and writes that wait for
// the complete transfer (the event loop keeps running meanwhile).

#include "net/ByteStream.h"

class wxSocketBase;

class SocketStream : public ByteStream {
public:
    explicit SocketStream(wxSocketBase& socket);
    bool Read(void* data, size_t size) override;
    bool Write(const void* data, size_t size) override;

private:
    wxSocketBase& socket;
};
