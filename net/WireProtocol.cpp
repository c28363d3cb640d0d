/*
 * Encodes and decodes the update server's framed messages and little-endian integers over a
 * ByteStream. A frame is the opening signature, a 32-bit length, the payload, the closing
 * signature and four zero bytes. ReadFrame reads this layout back, keeping at most the caller's
 * buffer of payload and discarding the rest, so the next read starts after the frame.
 */
#include "net/WireProtocol.h"

#include <algorithm>
#include <cstring>

namespace WireProtocol {

const char* const INVALID_SIGNATURE = "wxSocket: invalid signature in ReadMsg.";

// Least significant byte first; a negative value goes out as its two's-complement bits, for
// example -1 as four 0xFF bytes.
void AppendInt32(std::vector<unsigned char>& out, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(bits >> shift));
}

int32_t DecodeInt32(const unsigned char* bytes) {
    const uint32_t bits = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                          uint32_t(bytes[3]) << 24;
    return static_cast<int32_t>(bits);
}

std::vector<unsigned char> EncodeFrame(const std::vector<unsigned char>& payload) {
    std::vector<unsigned char> frame(FRAME_OPEN, FRAME_OPEN + 4);
    AppendInt32(frame, static_cast<int32_t>(payload.size()));
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.insert(frame.end(), FRAME_CLOSE, FRAME_CLOSE + 4);
    // These four zero bytes complete FRAME_OVERHEAD: 4 + 4 + 4 + 4 = 16 around the payload.
    frame.insert(frame.end(), 4, 0);
    return frame;
}

std::vector<unsigned char> EncodeTextFrame(const std::string& text) {
    std::vector<unsigned char> payload(text.begin(), text.end());
    payload.push_back(0);
    return EncodeFrame(payload);
}

// Each failure returns ok false with a reason; after a signature mismatch nothing more is read.
FrameRead ReadFrame(ByteStream& stream, size_t bufferSize) {
    FrameRead result;
    unsigned char header[8];
    if (!stream.Read(header, sizeof header)) {
        result.error = "connection ended before the frame";
        return result;
    }
    if (std::memcmp(header, FRAME_OPEN, 4) != 0) {
        result.error = INVALID_SIGNATURE;
        return result;
    }
    // Read as unsigned, so a negative length on the wire exceeds 2^31 and is refused by the bound.
    result.length = static_cast<uint32_t>(DecodeInt32(header + 4));
    if (result.length > MAX_FRAME_LENGTH) {
        result.error = "frame too long";
        return result;
    }
    // For example, a 15000-byte payload with a 10000-byte buffer keeps 10000 bytes and discards
    // 5000 in a single piece.
    const size_t kept = std::min<size_t>(result.length, bufferSize);
    result.data.resize(kept);
    if (kept > 0 && !stream.Read(result.data.data(), kept)) {
        result.error = "connection ended inside the frame";
        return result;
    }
    // A fixed stack buffer, so discarding needs no allocation however long the frame is.
    unsigned char discard[DISCARD_PIECE];
    for (size_t left = result.length - kept; left > 0;) {
        const size_t piece = std::min(left, DISCARD_PIECE);
        if (!stream.Read(discard, piece)) {
            result.error = "connection ended inside the frame";
            return result;
        }
        left -= piece;
    }
    unsigned char trailer[8];
    if (!stream.Read(trailer, sizeof trailer)) {
        result.error = "connection ended inside the frame";
        return result;
    }
    // The four bytes after the closing signature are not looked at.
    if (std::memcmp(trailer, FRAME_CLOSE, 4) != 0) {
        result.error = INVALID_SIGNATURE;
        return result;
    }
    result.ok = true;
    return result;
}

// Takes all of data when it holds no zero byte, as with a payload cut off by the buffer.
std::string FrameText(const std::vector<unsigned char>& data) {
    const auto end = std::find(data.begin(), data.end(), 0);
    return std::string(data.begin(), end);
}

// value is left unchanged when the read fails.
bool ReadInt32(ByteStream& stream, int32_t& value) {
    unsigned char bytes[4];
    if (!stream.Read(bytes, sizeof bytes)) return false;
    value = DecodeInt32(bytes);
    return true;
}

bool WriteCommand(ByteStream& stream, unsigned char command) {
    return stream.Write(&command, 1);
}

bool WriteTextFrame(ByteStream& stream, const std::string& text) {
    const std::vector<unsigned char> frame = EncodeTextFrame(text);
    return stream.Write(frame.data(), frame.size());
}

}  // namespace WireProtocol
