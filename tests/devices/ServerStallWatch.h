#pragma once
// For a test that calls a JACK client straight from its own thread, where
// nothing bounds the wait: a JACK server on a heavily loaded machine now and
// then never answers one request (the client waits on its request socket
// while the server's request thread sits idle in its poll). The program's
// own calls of this kind are bounded; a test's are not, and it would wait
// until its timeout.
//
// The watch tells such a stall from a hang of the code under test: when the
// watched thread has made no progress for the limit while it waits in a
// read of a socket, the watch shuts that socket down (which ends the wait:
// the client's call fails) and stops the test process's own server, and
// keeps what it saw for the test's message. A thread stalled anywhere else
// (a lock, a condition) is only told on the error stream and left alone:
// the test then fails at its timeout, as a hang of the program must.

#include "tests/support/OwnJackServer.h"
#include "tests/support/ProcessThreads.h"

#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

class ServerStallWatch {
public:
    // Watches the calling thread.
    explicit ServerStallWatch(std::chrono::milliseconds stallLimit)
        : limit(stallLimit), watched(static_cast<pid_t>(::syscall(SYS_gettid))) {
        thread = std::thread([this] { Watch(); });
    }
    ~ServerStallWatch() {
        {
            std::lock_guard<std::mutex> hold(lock);
            ending = true;
        }
        wake.notify_all();
        thread.join();
    }
    ServerStallWatch(const ServerStallWatch&) = delete;
    ServerStallWatch& operator=(const ServerStallWatch&) = delete;

    // The watched thread got on (a call returned).
    void Progress() { steps.fetch_add(1); }
    // Whether the server was stopped for a stall, and what was seen then.
    bool Stalled() const { return stalled.load(); }
    std::string What() const {
        std::lock_guard<std::mutex> hold(lock);
        return seen;
    }

private:
    void Watch() {
        std::unique_lock<std::mutex> hold(lock);
        unsigned long last = steps.load();
        auto since = std::chrono::steady_clock::now();
        bool told = false;
        while (!ending) {
            wake.wait_for(hold, std::chrono::milliseconds(200));
            const unsigned long now = steps.load();
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
                told = false;
                continue;
            }
            if (ending || std::chrono::steady_clock::now() - since < limit) continue;
            int socketFd = -1;
            const std::string call = process_threads::WaitingCall(::getpid(), watched, &socketFd);
            if (socketFd < 0) {
                if (!told) {
                    std::cerr << "the test's thread has not got on for " << limit.count()
                              << " ms and waits in " << call << ", not on a server\n";
                    told = true;
                }
                continue;
            }
            seen = "the test's thread waited " + std::to_string(limit.count()) + " ms in " +
                   call + " (the server's reply) after " + std::to_string(now) +
                   " calls; the server's process: " + OwnJackServerState();
            stalled = true;  // before the watched thread goes on
            hold.unlock();
            // Our end of the socket first: a server stuck in the kernel may
            // outlive even SIGKILL, and its end of the socket with it.
            ::shutdown(socketFd, SHUT_RDWR);
            StopOwnJackServer();
            return;
        }
    }

    const std::chrono::milliseconds limit;
    const pid_t watched;
    std::atomic<unsigned long> steps{0};
    std::atomic<bool> stalled{false};
    mutable std::mutex lock;
    std::condition_variable wake;
    bool ending = false;
    std::string seen;
    std::thread thread;
};
