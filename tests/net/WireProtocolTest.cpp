/*
 * Checks the wire format the client shares with the update server: the command bytes, text frames
 * written byte for byte, signed little-endian int32 values, and ReadFrame on good, oversized,
 * corrupt and cut-off frames. After a good frame, the stream must be left just past its end.
 */
#include "MemoryStream.h"
#include "net/WireProtocol.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<unsigned char>;
namespace wp = WireProtocol;

// Builds a frame the way the reader expects it: four opening signature bytes, the length as an
// int32, the payload, four closing signature bytes and four more. open0 and close0 replace the
// first byte of each signature to corrupt it.
Bytes Frame(uint32_t length, const Bytes& payload, unsigned char open0 = 0xAD,
            unsigned char close0 = 0xED) {
    Bytes frame = {open0, 0xDE, 0xED, 0xFE};
    wp::AppendInt32(frame, int32_t(length));
    frame.insert(frame.end(), payload.begin(), payload.end());
    // These last four bytes differ from the zeros EncodeTextFrame writes, yet plain frames are
    // read as ok, so the reader does not compare them.
    frame.insert(frame.end(), {close0, 0xFE, 0xAD, 0xDE, 0x11, 0x22, 0x33, 0x44});
    return frame;
}

TEST(WireProtocol, CommandBytesAreTheServersOwn) {
    EXPECT_EQ(wp::CMD_OS_INFO, 0xCE);
    EXPECT_EQ(wp::CMD_ERROR_REPORT, 0xAA);
    EXPECT_EQ(wp::CMD_VERSION_QUERY, 0xFE);
    EXPECT_EQ(wp::CMD_DOWNLOAD, 0xEE);
}

TEST(WireProtocol, TextFrameIsWrittenByteForByte) {
    // The text goes out with its terminating zero, so "0.6" has a payload, and a length, of 4.
    const Bytes expected = {0xAD, 0xDE, 0xED, 0xFE, 4,    0,    0, 0, '0', '.',
                            '6',  0,    0xED, 0xFE, 0xAD, 0xDE, 0, 0, 0,   0};
    EXPECT_EQ(wp::EncodeTextFrame("0.6"), expected);

    MemoryStream stream;
    ASSERT_TRUE(wp::WriteCommand(stream, wp::CMD_ERROR_REPORT));
    ASSERT_TRUE(wp::WriteTextFrame(stream, "0.6"));
    Bytes sent = {0xAA};
    sent.insert(sent.end(), expected.begin(), expected.end());
    EXPECT_EQ(stream.output, sent);
}

TEST(WireProtocol, Int32IsLittleEndianAndSigned) {
    Bytes bytes;
    wp::AppendInt32(bytes, 1000);
    wp::AppendInt32(bytes, -2);
    // 1000 is 0x3E8, written lowest byte first. -2 is two's complement: all ones except the lowest
    // bit.
    EXPECT_EQ(bytes, (Bytes{0xE8, 0x03, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
    MemoryStream stream(bytes);
    int32_t value = 0;
    ASSERT_TRUE(wp::ReadInt32(stream, value));
    EXPECT_EQ(value, 1000);
    ASSERT_TRUE(wp::ReadInt32(stream, value));
    EXPECT_EQ(value, -2);
    // Only eight bytes were written, so a third read fails.
    EXPECT_FALSE(wp::ReadInt32(stream, value));
}

Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

struct FrameCase {
    const char* what;
    Bytes wire;
    size_t buffer;
    bool ok;
    Bytes kept;
    std::string error;  // part of the error text; empty when ok
};

TEST(WireProtocol, FrameReaderKeepsBoundsAndSignatures) {
    const Bytes text = {'0', '.', '6', 0};
    // Markers at index 0 and 9999 check that exactly the frame's first 10000 bytes, the buffer's
    // size, are kept.
    Bytes big(25000, 'x');
    big[0] = 'a';
    big[9999] = 'b';
    // Cut keeps 10 bytes (8 of header, 2 of payload) or 14 (8, plus the 4-byte payload, plus 2 of
    // the closing signature). 0x80000000 goes out as a negative int32.
    const FrameCase cases[] = {
        {"plain frame", Frame(4, text), 10000, true, text, ""},
        {"empty frame", Frame(0, {}), 10000, true, {}, ""},
        {"longer than the buffer keeps the first bytes", Frame(25000, big), 10000, true,
         Bytes(big.begin(), big.begin() + 10000), ""},
        {"first signature wrong", Frame(4, text, 0xAC), 10000, false, {}, wp::INVALID_SIGNATURE},
        {"closing signature wrong",
         Frame(4, text, 0xAD, 0xEC),
         10000,
         false,
         {},
         wp::INVALID_SIGNATURE},
        {"length beyond any answer", Frame(0x80000000u, {}), 10000, false, {}, "too long"},
        {"stream ends in the header",
         Bytes{0xAD, 0xDE, 0xED},
         10000,
         false,
         {},
         "before the frame"},
        {"stream ends in the payload",
         Cut(Frame(4, text), 10),
         10000,
         false,
         {},
         "inside the frame"},
        {"stream ends in the closing signature",
         Cut(Frame(4, text), 14),
         10000,
         false,
         {},
         "inside the frame"},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream stream(c.wire);
        // Ok cases must leave this byte unread, so an oversized frame must still be consumed past
        // its payload and signature.
        stream.Append({0x42});  // whatever follows the frame
        const wp::FrameRead read = wp::ReadFrame(stream, c.buffer);
        EXPECT_EQ(read.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(read.data, c.kept);
            // The stream stays in step: the next byte is the one after the frame.
            unsigned char next = 0;
            ASSERT_TRUE(stream.Read(&next, 1));
            EXPECT_EQ(next, 0x42);
        } else {
            EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
        }
    }
}

TEST(WireProtocol, FrameTextEndsAtTheFirstZeroByte) {
    EXPECT_EQ(wp::FrameText({'0', '.', '6', 0, 'x'}), "0.6");
    EXPECT_EQ(wp::FrameText({'0', '.', '7'}), "0.7");
    EXPECT_EQ(wp::FrameText({}), "");
}

}  // namespace
