#pragma once
// A JACK server of a test's own on the dummy driver, under a fixed name the
// test chooses. JACK keeps a registry slot for a killed server until one of
// the same name starts again, so a test that kills its server starts one of
// that name afterwards and stops it.

#include "tests/support/ProcessThreads.h"

#include <jack/jack.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class PrivateJackServer {
public:
    // realtime: the server's threads run with real-time priority (where the
    // machine allows it); monitorPorts: the dummy driver adds monitor outputs;
    // logPath: where the server's own output goes (nowhere when empty);
    // rate: the dummy driver's sample rate.
    explicit PrivateJackServer(std::string serverName, bool realtime = false,
                               bool monitorPorts = false, const std::string& logPath = "",
                               int rate = 48000)
        : name(std::move(serverName)), rateText(std::to_string(rate)) {
        // Made before the fork: the child only execs.
        std::vector<const char*> arguments = {"jackd", "-n",    name.c_str(), realtime ? "-R" : "-r",
                                              "-S",    "-d",    "dummy",      "-r",
                                              rateText.c_str(), "-p", "256"};
        if (monitorPorts) arguments.push_back("-m");
        arguments.push_back(nullptr);
        const pid_t parent = ::getpid();
        pid = ::fork();
        if (pid == 0) {
            // A test killed at its timeout takes its server with it.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) ::_exit(0);
            const int log = logPath.empty()
                                ? ::open("/dev/null", O_WRONLY)
                                : ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(log, 1);
            ::dup2(log, 2);
            ::execvp("jackd", const_cast<char* const*>(arguments.data()));
            ::_exit(127);
        }
    }
    PrivateJackServer(const PrivateJackServer&) = delete;
    PrivateJackServer& operator=(const PrivateJackServer&) = delete;
    ~PrivateJackServer() { Stop(SIGTERM); }

    // Ready once a client can join it; false when it ended at once (its
    // name was taken, or JACK's registry of servers had no place for it,
    // which it tells on the error stream): never use another server then.
    bool WaitReady() {
        using namespace std::chrono_literals;
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                if (FreePlaces() == 0) {
                    std::cerr << "JACK server \"" << name
                              << "\" cannot start: every one of JACK's " << PLACES
                              << " server places on this machine is taken by other servers\n";
                }
                return false;
            }
            jack_status_t status;
            jack_client_t* client = jack_client_open(
                "kv-server-ready", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                &status, name.c_str());
            if (client != nullptr) {
                jack_client_close(client);
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // A server that no longer answers (hung, or held in a debugger) while
    // its clients keep running; Thaw lets it go on.
    void Freeze() {
        if (pid > 0) ::kill(pid, SIGSTOP);
    }
    void Thaw() {
        if (pid > 0) ::kill(pid, SIGCONT);
    }
    // Sends `signal` and waits for the server to end: true once it ended.
    // A server that has not ended after STOP_WAIT is killed, and one that
    // outlives KILLED_WAIT after that is left (its process state is told on
    // the error stream), so a test never waits for ever on a server that
    // will not go.
    bool Stop(int signal) {
        if (pid <= 0) return true;
        ::kill(pid, signal);
        ::kill(pid, SIGCONT);  // a frozen server takes its signal only once it runs
        if (signal != SIGKILL && !WaitEnded(STOP_WAIT)) {
            std::cerr << "JACK server \"" << name << "\" has not ended " << STOP_WAIT.count()
                      << " ms after signal " << signal << " (" << ProcessState()
                      << "); killing it\n";
            ::kill(pid, SIGKILL);
        }
        // At once when it has ended already (it is no child of ours any more).
        if (!WaitEnded(KILLED_WAIT)) {
            std::cerr << "JACK server \"" << name << "\" outlives SIGKILL by "
                      << KILLED_WAIT.count() << " ms (" << ProcessState() << "); left behind\n";
            pid = -1;
            return false;
        }
        pid = -1;
        return true;
    }
    const std::string& Name() const { return name; }
    // What the server's process is doing now, for a test's message.
    std::string State() const { return pid > 0 ? ProcessState() : "not running"; }

    // JACK keeps the servers of a machine in one registry of PLACES places;
    // a place is free while its process id is 0 (a killed server keeps its
    // place until a server of its name starts again). The free places now.
    static constexpr int PLACES = 8;
    static int FreePlaces(const char* registry = "/dev/shm/jack-shm-registry") {
        std::ifstream file(registry, std::ios::binary);
        if (!file) return PLACES;  // no server has run on this machine yet
        // Header: magic, protocol, type, size, header length, entry length
        // (4 bytes each), then the places: a process id and a name each.
        int32_t header[6] = {};
        if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return PLACES;
        const std::streamoff placeSize = (header[4] - std::streamoff(sizeof header)) / PLACES;
        int free = 0;
        for (int i = 0; i < PLACES; ++i) {
            int32_t owner = -1;
            file.seekg(std::streamoff(sizeof header) + i * placeSize);
            if (file.read(reinterpret_cast<char*>(&owner), sizeof owner) && owner == 0) ++free;
        }
        return free;
    }

private:
    static constexpr std::chrono::milliseconds STOP_WAIT{10000};
    // A killed process can only end, but on a loaded machine the kernel has
    // kept one a zombie, its other threads not yet gone, for over 20 s.
    static constexpr std::chrono::milliseconds KILLED_WAIT{30000};

    bool WaitEnded(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        do {
            if (::waitpid(pid, nullptr, WNOHANG) != 0) return true;  // ended, or not ours
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    std::string ProcessState() const {
        return "process " + std::to_string(pid) + " " +
               process_threads::TaskState("/proc/" + std::to_string(pid));
    }

    std::string name;
    std::string rateText;
    pid_t pid = -1;
};
