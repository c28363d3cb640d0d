/*
 * Keeps the server link on one worker thread, which takes jobs from a mutex-guarded queue and,
 * when the queue is empty, sleeps in poll on an eventfd and the socket. Queue pushes a job and
 * writes the eventfd; the destructor sets `stopping` and writes it too, so any wait returns. A
 * request reads and writes through a ServerStream whose nonblocking steps wait in WaitFor between
 * them. A link that breaks is closed by Drop, which passes the lost handler to `deliver`.
 */
#include "net/ServerConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Unasked bytes from the server are read away, at most this much per pass.
constexpr size_t DRAIN_LIMIT = 64 * 1024;

void DrainWake(int wake) {
    // The eventfd is nonblocking: the first read resets its counter and the next one fails, which
    // ends the loop.
    uint64_t count = 0;
    while (::read(wake, &count, sizeof count) > 0) {
    }
}

}  // namespace

// ---- ServerStream ----

bool ServerStream::Fail() {
    // Closing with `broke` set lets Drop pass on the lost handler unless the connection is
    // stopping.
    broken = true;
    owner.Drop(true);
    return false;
}

bool ServerStream::Transfer(size_t size, short events,
                            const std::function<ssize_t(size_t done, size_t left)>& step) {
    size_t done = 0;
    while (done < size) {
        // Checked before every step, so a socket dropped earlier or a stop request fails the
        // transfer instead of retrying.
        if (owner.socket < 0 || owner.stopping) return Fail();
        const ssize_t moved = step(done, size - done);
        if (moved > 0) {
            done += size_t(moved);
            continue;
        }
        // recv returning 0 means the server closed the link. EAGAIN, EWOULDBLOCK or EINTR mean
        // nothing moved yet: the transfer waits for the socket, then tries again.
        if (moved == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return Fail();
        // Both Woken (stopping) and TimedOut fail the transfer and drop the link.
        if (owner.WaitFor(events) != Wait::Ready) return Fail();
    }
    return true;
}

bool ServerStream::Read(void* data, size_t size) {
    auto* bytes = static_cast<unsigned char*>(data);
    return Transfer(size, POLLIN, [&](size_t done, size_t left) {
        return ::recv(owner.socket, bytes + done, left, MSG_DONTWAIT);
    });
}

bool ServerStream::Write(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    return Transfer(size, POLLOUT, [&](size_t done, size_t left) {
        return ::send(owner.socket, bytes + done, left, MSG_DONTWAIT | MSG_NOSIGNAL);
    });
}

void ServerStream::Post(Completion what) {
    // Nothing is delivered once stopping has begun.
    if (what && !owner.stopping) owner.deliver(std::move(what));
}

// ---- ServerConnection ----

ServerConnection::ServerConnection(Deliver d) : deliver(std::move(d)) {
    // Nonblocking, so neither Wake nor DrainWake can hang.
    wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    thread = std::thread([this] { Loop(); });
}

ServerConnection::~ServerConnection() {
    stopping = true;
    // The wake lets a poll with no timeout in WatchIdle return; the descriptors are closed only
    // after join, so the thread never uses a closed one.
    Wake();
    thread.join();
    if (socket >= 0) ::close(socket);
    if (wake >= 0) ::close(wake);
}

void ServerConnection::Wake() {
    const uint64_t one = 1;
    // A write fails only when the counter would overflow, and then it is already non-zero, so poll
    // still sees it readable.
    if (wake >= 0 && ::write(wake, &one, sizeof one) < 0) {
        // A full counter still wakes the thread.
    }
}

void ServerConnection::Queue(Job job) {
    {
        std::lock_guard<std::mutex> guard(lock);
        // The lock covers only the push; the wake-up is written outside it.
        jobs.push_back(std::move(job));
    }
    Wake();
}

void ServerConnection::SetLostHandler(Completion handler) {
    std::lock_guard<std::mutex> guard(lock);
    lost = std::move(handler);
}

void ServerConnection::Connect(const std::string& address, int port,
                               std::function<void(bool)> done) {
    Queue([this, address, port, done = std::move(done)] {
        // Drop(false) closes any earlier socket without telling the lost handler.
        Drop(false);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(uint16_t(port));
        // inet_pton accepts only a dotted IPv4 address, so a host name makes the connect report
        // false.
        bool connected = port > 0 && port < 65536 &&
                         ::inet_pton(AF_INET, address.c_str(), &where.sin_addr) == 1;
        if (connected) {
            socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            connected = socket >= 0;
        }
        if (connected && ::connect(socket, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
            // A nonblocking connect returns EINPROGRESS; once the socket is writable, SO_ERROR
            // tells whether the connection succeeded.
            connected = errno == EINPROGRESS && WaitFor(POLLOUT) == ServerStream::Wait::Ready;
            int error = 0;
            socklen_t length = sizeof error;
            if (connected)
                connected = ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                            error == 0;
        }
        if (!connected) Drop(false);
        if (!stopping && done) deliver([done, connected] { done(connected); });
    });
}

void ServerConnection::Run(Request request) {
    Queue([this, request = std::move(request)] {
        ServerStream stream(*this);
        // The stream lives only while the request runs; the completion it returns runs later on
        // the GUI thread.
        Completion then = request(stream);
        if (then && !stopping) deliver(std::move(then));
    });
}

void ServerConnection::Close() {
    Queue([this] { Drop(false); });
}

void ServerConnection::Drop(bool broke) {
    // A second drop sees -1 and does nothing.
    if (socket < 0) return;
    ::close(socket);
    socket = -1;
    // Close and Connect pass false, so only a broken link outside of stopping reaches the lost
    // handler.
    if (!broke || stopping) return;
    Completion handler;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Copied under the lock, because SetLostHandler may replace it from the GUI thread
        // meanwhile.
        handler = lost;
    }
    if (handler) deliver(handler);
}

ServerStream::Wait ServerConnection::WaitFor(short events) {
    // The timeout covers one wait, not the whole request: with the default 30 s, each step that
    // stalls gets a fresh 30 000 ms.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs.load());
    while (!stopping) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return ServerStream::Wait::TimedOut;
        pollfd watched[2] = {{socket, events, 0}, {wake, POLLIN, 0}};
        const int ready = ::poll(watched, 2, int(left));
        // A poll error other than EINTR counts as a timeout.
        if (ready < 0 && errno != EINTR) return ServerStream::Wait::TimedOut;
        // A new job only queues behind this one; only the end interrupts.
        if (ready > 0 && (watched[1].revents & POLLIN)) DrainWake(wake);
        // Any event on the socket, an error or hang-up included, counts as Ready; the next step
        // then sees the error itself.
        if (ready > 0 && watched[0].revents) return ServerStream::Wait::Ready;
    }
    return ServerStream::Wait::Woken;
}

void ServerConnection::WatchIdle() {
    pollfd watched[2] = {{wake, POLLIN, 0}, {socket, POLLIN | POLLRDHUP, 0}};
    // With no socket, poll watches the eventfd alone.
    const int count = socket >= 0 ? 2 : 1;
    // With no timeout, this returns only for a new job, a stop request or activity on the socket.
    if (::poll(watched, nfds_t(count), -1) <= 0) return;
    if (watched[0].revents & POLLIN) DrainWake(wake);
    if (count < 2 || !watched[1].revents) return;
    // Nothing was asked: whatever arrives is not ours to keep.
    unsigned char discard[4096];
    // At most 64 KiB, that is 16 reads of 4096 bytes, are read per pass before going back to the
    // queue.
    for (size_t drained = 0; drained < DRAIN_LIMIT; drained += sizeof discard) {
        const ssize_t got = ::recv(socket, discard, sizeof discard, MSG_DONTWAIT);
        if (got > 0) continue;
        // recv returning 0, or a real error, means the link is gone and the lost handler is told.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) Drop(true);
        break;
    }
}

void ServerConnection::Loop() {
    while (!stopping) {
        Job job;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (!jobs.empty()) {
                job = std::move(jobs.front());
                jobs.pop_front();
            }
        }
        // Jobs run one at a time in queue order; `stopping` is checked between them, so the
        // destructor leaves the rest unrun.
        if (job)
            job();
        else
            WatchIdle();
    }
}
