// The watch that ends a test's wait on a JACK server that never answers,
// and leaves a wait on anything else alone. Each test runs in a process of
// its own with a server of its own; the ones that stop that server come
// last, for a run of the whole binary in one process.

#include "ServerStallWatch.h"

#include <gtest/gtest.h>
#include <jack/jack.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

jack_client_t* OpenClient(const char* name) {
    jack_status_t status;
    return jack_client_open(name, JackNoStartServer, &status);
}

TEST(ServerStallWatch, AThreadWaitingOnALockIsLeftAloneAndTheServerKept) {
    std::mutex held;
    std::promise<void> holding;
    std::thread holder([&] {
        std::lock_guard<std::mutex> hold(held);
        holding.set_value();
        std::this_thread::sleep_for(2500ms);
    });
    holding.get_future().wait();
    {
        ServerStallWatch watch(1s);
        std::lock_guard<std::mutex> waited(held);  // 2.5 s without progress
        watch.Progress();
        EXPECT_FALSE(watch.Stalled()) << watch.What();
    }
    holder.join();
    jack_client_t* client = OpenClient("kv-stall-kept");
    EXPECT_NE(client, nullptr) << "the server was stopped for a wait that was not on it";
    if (client) jack_client_close(client);
}

TEST(ServerStallWatch, ACallWaitingOnAServerThatNeverAnswersEndsWithTheServerStopped) {
    jack_client_t* client = OpenClient("kv-stall-frozen");
    ASSERT_NE(client, nullptr);
    FreezeOwnJackServer();
    ServerStallWatch watch(1s);
    // Waits for the server's reply until the watch stops the server (which
    // may still answer it on its way out).
    jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    watch.Progress();
    EXPECT_TRUE(watch.Stalled());
    EXPECT_NE(watch.What().find("socket:"), std::string::npos) << watch.What();
    EXPECT_NE(watch.What().find("state T"), std::string::npos)
        << "the server's process was not seen stopped: " << watch.What();
    jack_client_close(client);
}

// A peer that never answers and never goes (a server stuck in the kernel
// outlives even SIGKILL, and its end of the socket with it): the wait ends
// all the same, at the watch's limit.
TEST(ServerStallWatch, AWaitOnASocketWhosePeerNeverAnswersNorGoesEnds) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    const auto start = std::chrono::steady_clock::now();
    ServerStallWatch watch(1s);
    char reply = 0;
    const ssize_t got = ::read(ends[0], &reply, 1);  // nobody writes to ends[1]
    watch.Progress();
    EXPECT_EQ(got, 0) << "the read ended otherwise than by the shutdown";
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_TRUE(watch.Stalled());
    ::close(ends[0]);
    ::close(ends[1]);
}

}  // namespace
