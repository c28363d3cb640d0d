#pragma once
// A small update server for tests, on 127.0.0.1 and a free port: it answers
// the version query and the download, and keeps the OS descriptions and
// error reports it receives for the test to read. Its misbehaving modes are
// the broken and hostile servers the client must survive.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestUpdateServer {
public:
    enum class Mode {
        Normal,
        EmptyChunk,        // a chunk of length 0 in the middle of the download
        ChunkTooLong,      // a chunk longer than the bytes still outstanding
        NegativeChunk,     // a chunk length below 0
        NegativeTotal,     // a total below 0
        HugeTotal,         // a total far beyond any update
        CloseMidDownload,  // closes after half the archive
        CloseMidFrame,     // the version frame stops in its middle
        BadFrameSignature,
        HugeFrame,  // a version frame announcing 2 GB
        Flood,      // floods unasked bytes as soon as the client connects
        // Servers that freeze: the connection stays open, nothing more comes.
        SilentOnVersion,   // never answers the version query
        StallsInDownload,  // sends the total and the first chunk, then nothing
        DeafToReports,     // stops reading when an error report begins
    };

    struct Behaviour {
        std::string version = "0.6";
        std::vector<unsigned char> archive;
        size_t chunk = 300;
        Mode mode = Mode::Normal;
    };

    TestUpdateServer();
    explicit TestUpdateServer(Behaviour behaviour);
    ~TestUpdateServer();

    int Port() const { return port; }
    void SetBehaviour(const Behaviour& behaviour);
    // Stops listening and closes every connection (the server is down).
    void Stop();

    std::vector<std::string> OsDescriptions() const;
    std::vector<std::string> ErrorReports() const;
    // Every command byte received, in order.
    std::vector<int> Commands() const;
    int Connections() const { return connections; }
    // Chunks of downloads sent so far.
    int ChunksSent() const { return chunksSent; }

private:
    void Listen();
    void Serve(int fd);
    bool SendDownload(int fd, const Behaviour& behaviour);
    bool ReadFramePayload(int fd, std::string& payload);
    // Keeps the connection open without a word until the server stops.
    void Freeze();

    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> connections{0};
    std::atomic<int> chunksSent{0};
    std::thread listenThread;
    std::vector<std::thread> servers;
    std::vector<int> open;
    mutable std::mutex lock;
    Behaviour behaviour;
    std::vector<std::string> osDescriptions, errorReports;
    std::vector<int> commands;
};

// A port where connections are never accepted and never refused: its
// listener's queue is full, so a connection attempt stays pending (the
// client waits in its connect).
class StallingListener {
public:
    StallingListener();
    ~StallingListener();
    int Port() const { return port; }

private:
    int listener = -1;
    int port = 0;
    std::vector<int> fillers;
};
