#pragma once
// The connection to the update server, kept by a thread of its own, so that
// no wait for the server ever runs on the GUI thread: a window that closes
// never finds itself inside a socket read. The GUI thread queues requests;
// each runs to its end on the connection's thread and hands what it brought
// back to `deliver`, which passes it on to the GUI thread. Every wait also
// watches a wake-up descriptor: the destructor cancels whatever runs and
// returns at once, whatever the server does.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

#include "net/ByteStream.h"

// The connection as a request sees it: whole reads and writes that fail on
// cancellation, on a stall longer than the timeout, or on a broken link.
class ServerStream : public ByteStream {
public:
    using Completion = std::function<void()>;

    bool Read(void* data, size_t size) override;
    bool Write(const void* data, size_t size) override;
    // Whether the link broke (or was cancelled) during the request; a
    // request that only disliked what it read leaves the link up.
    bool Broken() const { return broken; }
    // Hands `what` to the GUI thread at once (progress during a request).
    void Post(Completion what);

private:
    friend class ServerConnection;
    enum class Wait { Ready, Woken, TimedOut };
    explicit ServerStream(class ServerConnection& connection) : owner(connection) {}
    // Moves `size` bytes in steps, waiting for `events` between them; a step
    // returns what it moved, or 0 or -1 (errno set) like recv and send.
    bool Transfer(size_t size, short events,
                  const std::function<ssize_t(size_t done, size_t left)>& step);
    bool Fail();

    ServerConnection& owner;
    bool broken = false;
};

class ServerConnection {
public:
    using Completion = std::function<void()>;
    // Called on the connection's thread; must only hand `what` to the GUI thread.
    using Deliver = std::function<void(Completion what)>;
    // Runs on the connection's thread; returns what is then done on the GUI
    // thread (may be empty).
    using Request = std::function<Completion(ServerStream& stream)>;

    static constexpr int DEFAULT_TIMEOUT_S = 30;

    explicit ServerConnection(Deliver deliver);
    // Cancels the request that runs, drops the queued ones and ends the thread.
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Closes any connection, then connects to the IPv4 address `address`;
    // `done` gets whether it worked.
    void Connect(const std::string& address, int port, std::function<void(bool connected)> done);
    // Queues `request`; on a closed connection its reads and writes fail.
    void Run(Request request);
    // Closes the connection after the requests queued before.
    void Close();
    // Told (through `deliver`) when the server closes the connection or it
    // breaks; not after Close().
    void SetLostHandler(Completion lost);
    // How long one read or write may stall before the request fails.
    void SetTimeout(int seconds) { timeoutMs = seconds * 1000; }

private:
    friend class ServerStream;
    using Job = std::function<void()>;

    void Queue(Job job);
    void Loop();
    // Reads away what the server sends unasked; notices a closed link.
    void WatchIdle();
    ServerStream::Wait WaitFor(short events);
    void Drop(bool lost);
    void Wake();

    Deliver deliver;
    Completion lost;
    std::atomic<int> timeoutMs{DEFAULT_TIMEOUT_S * 1000};
    std::atomic<bool> stopping{false};
    int wake = -1;    // eventfd: a job came or the end was asked for
    int socket = -1;  // used by the connection's thread only
    std::mutex lock;
    std::deque<Job> jobs;
    std::thread thread;
};
