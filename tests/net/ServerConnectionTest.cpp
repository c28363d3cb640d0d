// The connection's thread against servers that answer, freeze or never
// accept: requests run in order, what they bring back is handed over, and
// the end of the connection cancels whatever waits, at once.

#include "TestUpdateServer.h"
#include "net/ServerConnection.h"
#include "net/WireProtocol.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Mode = TestUpdateServer::Mode;

// Stands in for the GUI thread: keeps what the connection hands over and
// runs it when the test asks.
class Handover {
public:
    ServerConnection::Deliver Deliver() {
        return [this](ServerConnection::Completion what) {
            std::lock_guard<std::mutex> guard(lock);
            waiting.push_back(std::move(what));
            arrived.notify_all();
        };
    }
    // Runs what was handed over until `done` holds or the time is up.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            std::vector<ServerConnection::Completion> now;
            {
                std::unique_lock<std::mutex> guard(lock);
                if (!arrived.wait_until(guard, end, [&] { return !waiting.empty(); }))
                    return done();
                now.swap(waiting);
            }
            for (auto& what : now) what();
        }
        return true;
    }

private:
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<ServerConnection::Completion> waiting;
};

TEST(ServerConnection, RequestsRunInOrderAndBringTheirAnswersBack) {
    TestUpdateServer::Behaviour behaviour;
    behaviour.version = "0.6";
    TestUpdateServer server(behaviour);
    Handover gui;
    ServerConnection connection(gui.Deliver());
    std::vector<std::string> seen;
    connection.Connect("127.0.0.1", server.Port(),
                       [&](bool ok) { seen.push_back(ok ? "connected" : "refused"); });
    connection.Run([&seen](ServerStream& stream) -> ServerConnection::Completion {
        WireProtocol::WriteCommand(stream, WireProtocol::CMD_VERSION_QUERY);
        const WireProtocol::FrameRead reply = WireProtocol::ReadFrame(stream, 100);
        const std::string text = reply.ok ? WireProtocol::FrameText(reply.data) : reply.error;
        return [&seen, text] { seen.push_back(text); };
    });
    ASSERT_TRUE(gui.RunUntil([&] { return seen.size() == 2; })) << seen.size();
    EXPECT_EQ(seen, (std::vector<std::string>{"connected", "0.6"}));
}

TEST(ServerConnection, ServerThatClosesIsReportedLost) {
    TestUpdateServer server;
    Handover gui;
    ServerConnection connection(gui.Deliver());
    bool connected = false, lost = false;
    connection.SetLostHandler([&] { lost = true; });
    connection.Connect("127.0.0.1", server.Port(), [&](bool ok) { connected = ok; });
    ASSERT_TRUE(gui.RunUntil([&] { return connected; }));
    server.Stop();
    EXPECT_TRUE(gui.RunUntil([&] { return lost; }));
}

// The end of the connection cancels a connect that never completes, a reply
// that never comes and a write the server never reads: the destructor
// returns long before the connection's own timeout. The report is encoded
// before the request starts, so what is cancelled is the wait for the
// server, not the copying of 24 MB (slow under the address sanitizer).
enum class Wait { Connect, Reply, Write };

class ServerConnectionEnd : public ::testing::TestWithParam<Wait> {};

TEST_P(ServerConnectionEnd, CancelsWhatWaitsAtOnce) {
    const Wait wait = GetParam();
    TestUpdateServer::Behaviour behaviour;
    behaviour.mode = wait == Wait::Reply ? Mode::SilentOnVersion : Mode::DeafToReports;
    TestUpdateServer server(behaviour);
    StallingListener stalling;
    Handover gui;
    auto connection = std::make_unique<ServerConnection>(gui.Deliver());
    constexpr int TIMEOUT_S = 60;
    connection->SetTimeout(TIMEOUT_S);
    const std::vector<unsigned char> report =
        wait == Wait::Write ? WireProtocol::EncodeTextFrame(std::string(24 << 20, 'r'))
                            : std::vector<unsigned char>();
    bool connected = false;
    std::atomic<bool> started{false}, ended{false};
    connection->Connect("127.0.0.1", wait == Wait::Connect ? stalling.Port() : server.Port(),
                        [&](bool ok) { connected = ok; });
    if (wait != Wait::Connect) {
        ASSERT_TRUE(gui.RunUntil([&] { return connected; }));
        connection->Run([&](ServerStream& stream) -> ServerConnection::Completion {
            started = true;
            if (wait == Wait::Reply) {
                WireProtocol::WriteCommand(stream, WireProtocol::CMD_VERSION_QUERY);
                WireProtocol::ReadFrame(stream, 100);
            } else {
                WireProtocol::WriteCommand(stream, WireProtocol::CMD_ERROR_REPORT);
                stream.Write(report.data(), report.size());
            }
            ended = true;
            return nullptr;
        });
        for (int i = 0; i < 500 && !started; ++i) std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(started);
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(ended) << "the request did not wait";
    const auto before = std::chrono::steady_clock::now();
    connection.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(TIMEOUT_S / 3));
    EXPECT_FALSE(connected && wait == Wait::Connect);
}

std::string WaitName(const ::testing::TestParamInfo<Wait>& info) {
    static const char* const names[] = {"Connect", "Reply", "Write"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Waits, ServerConnectionEnd,
                         ::testing::Values(Wait::Connect, Wait::Reply, Wait::Write), WaitName);

}  // namespace
