/*
 * Runs a loopback TCP server for tests that speaks the update wire protocol and misbehaves on
 * request. A listening thread accepts each connection and starts a serving thread, which reads one
 * command byte at a time and records commands, OS descriptions and error reports. Each Behaviour
 * mode makes it freeze, corrupt a header or bend the download. The shared lists and the behaviour
 * are guarded by one mutex. Stop, also run by the destructor, ends both kinds of thread and wakes
 * any blocked on a socket.
 */
#include "TestUpdateServer.h"

#include "net/WireProtocol.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int POLL_MS = 50;
// 16u << 20 is 16,777,216 bytes; a larger announced frame ends the connection before any payload
// is read.
constexpr uint32_t MAX_REQUEST_FRAME = 16u << 20;

bool SendAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE, so
        // a client hanging up ends only this send.
        const ssize_t n = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

bool SendBytes(int fd, const std::vector<unsigned char>& bytes) {
    return SendAll(fd, bytes.data(), bytes.size());
}

bool SendInt32(int fd, int32_t value) {
    std::vector<unsigned char> bytes;
    WireProtocol::AppendInt32(bytes, value);
    return SendBytes(fd, bytes);
}

}  // namespace

TestUpdateServer::TestUpdateServer() : TestUpdateServer(Behaviour()) {}

TestUpdateServer::TestUpdateServer(Behaviour b) : behaviour(std::move(b)) {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back just below.
    address.sin_port = 0;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    listenThread = std::thread([this] { Listen(); });
}

TestUpdateServer::~TestUpdateServer() {
    Stop();
}

void TestUpdateServer::Stop() {
    // exchange makes a second Stop, such as the destructor's after an explicit one, return at
    // once.
    if (stopping.exchange(true)) return;
    // The listen thread is joined before the listener closes and before the serving threads are
    // collected, so no new serving thread can be added while they are joined.
    if (listenThread.joinable()) listenThread.join();
    ::close(listener);
    {
        std::lock_guard<std::mutex> guard(lock);
        // shutdown wakes serving threads blocked in recv with MSG_WAITALL; connections already
        // closed are held as -1.
        for (int fd : open) ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& server : servers) server.join();
}

void TestUpdateServer::SetBehaviour(const Behaviour& b) {
    std::lock_guard<std::mutex> guard(lock);
    behaviour = b;
}

std::vector<std::string> TestUpdateServer::OsDescriptions() const {
    std::lock_guard<std::mutex> guard(lock);
    return osDescriptions;
}

std::vector<std::string> TestUpdateServer::ErrorReports() const {
    std::lock_guard<std::mutex> guard(lock);
    return errorReports;
}

std::vector<int> TestUpdateServer::Commands() const {
    std::lock_guard<std::mutex> guard(lock);
    return commands;
}

// Holds the calling serving thread until Stop, standing in for a server that stops answering.
void TestUpdateServer::Freeze() {
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
}

void TestUpdateServer::Listen() {
    while (!stopping) {
        pollfd waiting{listener, POLLIN, 0};
        // Polling with a 50 ms timeout lets the loop notice stopping without being stuck in a
        // blocking accept.
        if (::poll(&waiting, 1, POLL_MS) <= 0) continue;
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++connections;
        std::lock_guard<std::mutex> guard(lock);
        open.push_back(fd);
        servers.emplace_back([this, fd] { Serve(fd); });
    }
}

// A frame is an 8-byte header whose last four bytes hold the payload length, then the payload,
// then an 8-byte trailer. Each read waits for all its bytes, and any short read fails the frame.
bool TestUpdateServer::ReadFramePayload(int fd, std::string& payload) {
    unsigned char header[8];
    if (::recv(fd, header, sizeof header, MSG_WAITALL) != sizeof header) return false;
    const uint32_t length = uint32_t(WireProtocol::DecodeInt32(header + 4));
    if (length > MAX_REQUEST_FRAME) return false;
    payload.resize(length);
    if (length > 0 && ::recv(fd, payload.data(), length, MSG_WAITALL) != ssize_t(length))
        return false;
    unsigned char trailer[8];
    if (::recv(fd, trailer, sizeof trailer, MSG_WAITALL) != sizeof trailer) return false;
    // The text ends with its zero byte; keep the text alone.
    if (!payload.empty() && payload.back() == '\0') payload.pop_back();
    return true;
}

bool TestUpdateServer::SendDownload(int fd, const Behaviour& b) {
    const auto& archive = b.archive;
    // The total goes first, then chunks each led by its length. With a 10-byte archive and a chunk
    // of 4, the client gets 10, then 4, 4 and 2 bytes.
    const int32_t total = int32_t(archive.size());
    switch (b.mode) {
        case Mode::NegativeTotal:
            return SendInt32(fd, -5);
        case Mode::HugeTotal:
            return SendInt32(fd, 0x7FFFFFF0);
        default:
            break;
    }
    if (!SendInt32(fd, total)) return false;
    size_t sent = 0;
    bool first = true;
    while (sent < archive.size()) {
        // With 10 bytes and a chunk of 4, the check passes at 0 and 4 bytes sent and cuts the
        // connection at 8, before the last chunk.
        if (b.mode == Mode::CloseMidDownload && sent >= archive.size() / 2) return false;
        // The broken-length modes replace the second chunk's length, so one good chunk arrives
        // first.
        if (!first) {
            if (b.mode == Mode::EmptyChunk) return SendInt32(fd, 0);
            if (b.mode == Mode::ChunkTooLong)
                return SendInt32(fd, int32_t(archive.size() - sent + 1));
            if (b.mode == Mode::NegativeChunk) return SendInt32(fd, -1);
        }
        first = false;
        const size_t length = std::min(b.chunk, archive.size() - sent);
        if (!SendInt32(fd, int32_t(length)) || !SendAll(fd, archive.data() + sent, length))
            return false;
        sent += length;
        ++chunksSent;
        if (b.mode == Mode::StallsInDownload) {
            Freeze();
            return false;
        }
    }
    return true;
}

void TestUpdateServer::Serve(int fd) {
    // The behaviour is copied under the lock when the connection starts and again for each
    // command, so SetBehaviour takes effect from the next command without racing the serving
    // thread.
    Behaviour b;
    {
        std::lock_guard<std::mutex> guard(lock);
        b = behaviour;
    }
    if (b.mode == Mode::Flood) {
        // 64 sends of 64 KiB put 4 MiB of filler ahead of any reply.
        std::vector<unsigned char> junk(1 << 16, 0x5A);
        for (int i = 0; i < 64 && !stopping; ++i)
            if (!SendBytes(fd, junk)) break;
    }
    while (!stopping) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, POLL_MS) <= 0) continue;
        unsigned char command = 0;
        if (::recv(fd, &command, 1, 0) != 1) break;
        {
            std::lock_guard<std::mutex> guard(lock);
            commands.push_back(command);
            b = behaviour;
        }
        bool keepGoing = true;
        std::string payload;
        switch (command) {
            case WireProtocol::CMD_OS_INFO:
            case WireProtocol::CMD_ERROR_REPORT: {
                // Freezing before the payload is read leaves the client's write unread.
                if (command == WireProtocol::CMD_ERROR_REPORT && b.mode == Mode::DeafToReports) {
                    Freeze();
                    keepGoing = false;
                    break;
                }
                keepGoing = ReadFramePayload(fd, payload);
                if (keepGoing) {
                    std::lock_guard<std::mutex> guard(lock);
                    (command == WireProtocol::CMD_OS_INFO ? osDescriptions : errorReports)
                        .push_back(payload);
                }
                break;
            }
            case WireProtocol::CMD_VERSION_QUERY: {
                if (b.mode == Mode::SilentOnVersion) {
                    Freeze();
                    keepGoing = false;
                    break;
                }
                std::vector<unsigned char> frame = WireProtocol::EncodeTextFrame(b.version);
                if (b.mode == Mode::CloseMidFrame) {
                    frame.resize(frame.size() / 2);
                    SendBytes(fd, frame);
                    keepGoing = false;
                    break;
                }
                if (b.mode == Mode::BadFrameSignature) frame[0] = 0x00;
                if (b.mode == Mode::HugeFrame) {
                    // Overwrites the length field, the same bytes ReadFramePayload takes from
                    // header + 4.
                    frame[4] = 0;
                    frame[5] = 0;
                    frame[6] = 0;
                    frame[7] = 0x80;
                }
                keepGoing = SendBytes(fd, frame);
                break;
            }
            case WireProtocol::CMD_DOWNLOAD:
                keepGoing = SendDownload(fd, b);
                break;
            default:
                keepGoing = false;
                break;
        }
        if (!keepGoing) break;
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    std::lock_guard<std::mutex> guard(lock);
    // The closed descriptor is marked -1 so Stop does not shut down a number the system may have
    // handed to another socket.
    for (int& known : open)
        if (known == fd) known = -1;
}

// Unlike TestUpdateServer, it runs no thread and never accepts, and its backlog is 0.
StallingListener::StallingListener() {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // Connections nobody accepts fill the queue; the ones after them wait
    // for an answer that does not come.
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

StallingListener::~StallingListener() {
    for (int fd : fillers) ::close(fd);
    ::close(listener);
}
