/*
 * Runs the download exchange: it sends the download command, reads the announced total, then
 * copies length-prefixed chunks into a ".part" file until the total is reached or a zero-length
 * chunk ends the transfer. Every failure goes through Failed, which deletes both the part file and
 * any file at the final path. The final name therefore appears only through the rename at the end.
 */
#include "net/UpdateDownload.h"

#include "net/WireProtocol.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// Bytes moved per read, so a chunk of any allowed size needs only this buffer.
constexpr size_t PIECE = 64 * 1024;

// socketError tells a broken connection apart from a bad size or a file error.
DownloadOutcome Failed(const std::string& partPath, const std::string& archivePath,
                       DownloadOutcome outcome, const std::string& why, bool socketError) {
    std::remove(partPath.c_str());
    std::remove(archivePath.c_str());
    outcome.complete = false;
    outcome.socketError = socketError;
    outcome.error = why;
    return outcome;
}

}  // namespace

DownloadOutcome ReceiveUpdateArchive(ByteStream& stream, const std::string& archivePath,
                                     const DownloadHooks& hooks, int32_t maxBytes) {
    const std::string partPath = archivePath + ".part";
    DownloadOutcome outcome;
    if (!WireProtocol::WriteCommand(stream, WireProtocol::CMD_DOWNLOAD) ||
        !WireProtocol::ReadInt32(stream, outcome.total))
        return Failed(partPath, archivePath, outcome, "the connection failed", true);
    // The hook sees the announced value before it is bounded, even a negative one.
    if (hooks.total) hooks.total(outcome.total);
    if (outcome.total < 0 || outcome.total > maxBytes)
        return Failed(partPath, archivePath, outcome, "the server announced an impossible size",
                      false);

    if (hooks.progress) hooks.progress(0);
    std::ofstream file(partPath, std::ios::binary | std::ios::trunc);
    if (!file)
        return Failed(partPath, archivePath, outcome, "the archive cannot be written", false);

    std::vector<char> piece(PIECE);
    int32_t received = 0;
    int posted = 0;
    while (received < outcome.total) {
        int32_t length = 0;
        if (!WireProtocol::ReadInt32(stream, length))
            return Failed(partPath, archivePath, outcome, "the connection failed", true);
        // Bounding by total - received keeps received at or below the total, so the int32 sum
        // cannot overflow.
        if (length < 0 || length > outcome.total - received)
            return Failed(partPath, archivePath, outcome,
                          "the server sent a chunk of impossible size", false);
        // A chunk that brings nothing ends the transfer; the archive check
        // then refuses what arrived if it is not the whole of a signed archive.
        if (length == 0) {
            outcome.endedEarly = true;
            break;
        }
        for (int32_t left = length; left > 0;) {
            const size_t size = std::min<size_t>(size_t(left), PIECE);
            if (!stream.Read(piece.data(), size))
                return Failed(partPath, archivePath, outcome, "the connection failed", true);
            if (!file.write(piece.data(), std::streamsize(size)))
                return Failed(partPath, archivePath, outcome, "the archive cannot be written",
                              false);
            left -= int32_t(size);
        }
        received += length;
        if (hooks.received) hooks.received(received);
        // Computed in 64 bits because received * 100 overflows int32 above about 21 MB; the loop
        // never runs when total is 0, so this cannot divide by zero. posted counts events, not
        // percent: after a jump from 3% to 40%, 40 is posted and posted becomes 4, so each
        // following chunk posts its percent until posted catches up.
        const int percent = int(int64_t(received) * 100 / outcome.total);
        if (percent > posted) {
            ++posted;
            if (hooks.progress) hooks.progress(percent);
        }
    }
    // Closing flushes, so a late write error shows in !file, and the part file is renamed only
    // after a clean close.
    file.close();
    if (!file || std::rename(partPath.c_str(), archivePath.c_str()) != 0)
        return Failed(partPath, archivePath, outcome, "the archive cannot be written", false);
    // Also reached after a zero-length chunk, with endedEarly set.
    outcome.complete = true;
    return outcome;
}
