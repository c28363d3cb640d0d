/*
 * Wraps a wxSocketBase as a ByteStream. wxSOCKET_WAITALL makes each Read or Write wait for the
 * whole size, and a transfer succeeds only with no error and the full count.
 */
#include "net/SocketStream.h"

#include <wx/socket.h>

SocketStream::SocketStream(wxSocketBase& s) : socket(s) {
    socket.SetFlags(wxSOCKET_WAITALL);
}

bool SocketStream::Read(void* data, size_t size) {
    // A zero-size transfer succeeds even on a closed socket.
    if (size == 0) return true;
    if (!socket.IsConnected()) return false;
    socket.Read(data, wxUint32(size));
    return !socket.Error() && socket.LastReadCount() == size;
}

bool SocketStream::Write(const void* data, size_t size) {
    if (size == 0) return true;
    if (!socket.IsConnected()) return false;
    socket.Write(data, wxUint32(size));
    return !socket.Error() && socket.LastWriteCount() == size;
}
