// Linked into every end-to-end test binary: each test process gets a JACK
// server of its own, started before its first test and stopped after its
// last. A test that leaves a server stalled or full of stray clients (a
// client killed at its timeout, a burst of clients opened and closed) can
// then never slow or break the tests that come after it.
//
// The server runs as the shared one of scripts/with-test-services.sh does
// (dummy driver, 48 kHz, period 256, monitor ports, real-time priority when
// that script found the machine allows it, never in the thread-sanitizer
// build) and becomes the process's default
// server through JACK_DEFAULT_SERVER, which programs the test starts inherit.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "tests/devices/PrivateJackServer.h"
#include "tests/support/OwnJackServer.h"

namespace {

// Under the thread sanitizer every client's process callback runs several
// times slower than it would: a server with real-time priority then drops
// the late clients from its cycles and their notes are lost. That build's
// servers run without it.
#if defined(__SANITIZE_THREAD__)
constexpr bool SANITIZED_THREADS = true;
#else
constexpr bool SANITIZED_THREADS = false;
#endif

class OwnJackServer;
OwnJackServer* running = nullptr;

class OwnJackServer : public ::testing::Environment {
public:
    OwnJackServer() { running = this; }

    void Freeze() {
        if (server) server->Freeze();
    }
    std::string State() const { return server ? server->State() : "no server of the test's own"; }
    void StopNow() {
        if (server) server->Stop(SIGTERM);
    }

    void SetUp() override {
        using namespace std::chrono_literals;
        const char* shared = std::getenv("JACK_DEFAULT_SERVER");
        if (shared != nullptr) sharedName = shared;
        // The end-to-end tests of one run go one at a time, so one name per
        // run will do; a name that is still held by the server of a test
        // that was just killed frees within moments.
        const std::string name = sharedName.empty()
                                     ? "kv-own-" + std::to_string(::getpid())
                                     : sharedName + "-own";
        const char* realtime = std::getenv("KV_TEST_JACK_REALTIME");
        const bool inRealtime =
            !SANITIZED_THREADS && realtime != nullptr && std::string(realtime) == "1";
        const std::string log = "/tmp/" + name + "-" + std::to_string(::getpid()) + ".log";
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < end) {
            server = std::make_unique<PrivateJackServer>(name, inRealtime, true, log);
            if (server->WaitReady()) {
                ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
                std::remove(log.c_str());
                return;
            }
            server.reset();
            std::this_thread::sleep_for(200ms);
        }
        // Not a test failure that GoogleTest would report as tests skipped:
        // the whole process fails, with what the server said.
        std::cerr << "the test's own JACK server \"" << name << "\" did not start";
        if (PrivateJackServer::FreePlaces() == 0)
            std::cerr << " for want of a place: all " << PrivateJackServer::PLACES
                      << " of JACK's server places on this machine are taken by other servers";
        std::cerr << "; it said:\n" << std::ifstream(log).rdbuf() << std::endl;
        std::remove(log.c_str());
        std::_Exit(1);
    }

    void TearDown() override {
        server.reset();
        if (sharedName.empty())
            ::unsetenv("JACK_DEFAULT_SERVER");
        else
            ::setenv("JACK_DEFAULT_SERVER", sharedName.c_str(), 1);
    }

private:
    std::string sharedName;
    std::unique_ptr<PrivateJackServer> server;
};

[[maybe_unused]] ::testing::Environment* const ownJackServer =
    ::testing::AddGlobalTestEnvironment(new OwnJackServer);

}  // namespace

void FreezeOwnJackServer() {
    if (running) running->Freeze();
}

std::string OwnJackServerState() {
    return running ? running->State() : "no server of the test's own";
}

void StopOwnJackServer() {
    if (running) running->StopNow();
}
