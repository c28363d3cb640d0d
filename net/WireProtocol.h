#pragma once
// The update server's wire format: one command byte per request, framed
// texts, little-endian 32-bit sizes. Every length that comes from the server
// is bounded here before anything is reserved for it.

#include <cstdint>
#include <string>
#include <vector>

#include "net/ByteStream.h"

namespace WireProtocol {

constexpr unsigned char CMD_OS_INFO = 206;
constexpr unsigned char CMD_ERROR_REPORT = 170;
constexpr unsigned char CMD_VERSION_QUERY = 254;
constexpr unsigned char CMD_DOWNLOAD = 238;

constexpr unsigned char FRAME_OPEN[4] = {0xAD, 0xDE, 0xED, 0xFE};
constexpr unsigned char FRAME_CLOSE[4] = {0xED, 0xFE, 0xAD, 0xDE};
constexpr size_t FRAME_OVERHEAD = 16;
// A frame longer than the reader's buffer is read on and thrown away in
// pieces of this size, so the stream stays in step.
constexpr size_t DISCARD_PIECE = 10240;
// No answer of the server is anywhere near this long; a longer frame is a
// broken or hostile server, not something to read through.
constexpr uint32_t MAX_FRAME_LENGTH = 1u << 20;
// The reply to the version query is read into a buffer of this size.
constexpr size_t VERSION_BUFFER = 10000;

extern const char* const INVALID_SIGNATURE;  // "wxSocket: invalid signature in ReadMsg."

void AppendInt32(std::vector<unsigned char>& out, int32_t value);
int32_t DecodeInt32(const unsigned char* bytes);

// The frame around `payload`, byte for byte as it goes on the wire.
std::vector<unsigned char> EncodeFrame(const std::vector<unsigned char>& payload);
// A text frame: the text followed by one zero byte.
std::vector<unsigned char> EncodeTextFrame(const std::string& text);

struct FrameRead {
    bool ok = false;
    std::string error;                // why it failed; empty on success
    std::vector<unsigned char> data;  // the first bytes of the payload, at most the buffer size
    uint32_t length = 0;              // the payload length the frame announced
};

// Reads one frame into a buffer of `bufferSize` bytes: a longer payload keeps
// its first `bufferSize` bytes and the rest is consumed. A frame announcing
// more than MAX_FRAME_LENGTH bytes fails without reading on.
FrameRead ReadFrame(ByteStream& stream, size_t bufferSize);

// The text of a frame up to its first zero byte (or its end).
std::string FrameText(const std::vector<unsigned char>& data);

bool ReadInt32(ByteStream& stream, int32_t& value);
bool WriteCommand(ByteStream& stream, unsigned char command);
bool WriteTextFrame(ByteStream& stream, const std::string& text);

}  // namespace WireProtocol
