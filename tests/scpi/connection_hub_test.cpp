// The server's connections over real loopback sockets, with the interpreter behind them and the
// device side played by the test: a client that half-closes gets the answers to its complete
// lines before its connection closes, a slot whose client has closed is free at once for the
// next, the clients of another channel (VXI-11 links) count towards the limit, a silent
// connection is closed after the idle limit while one that waits is not, and a port in use is
// refused in the program's words.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHostAddress>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>

#include "interpreter_fixture.h"
#include "scpi/server/connection_hub.h"

namespace z210test {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 20s;  // the guard of every wait; no test waits that long when it passes

// A plain blocking client socket; reads pump the server's event loop meanwhile.
class RawClient {
public:
    explicit RawClient(uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    }
    ~RawClient() { Close(); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    void Send(const std::string& bytes) { EXPECT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size())); }
    void HalfClose() { ::shutdown(fd_, SHUT_WR); }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // Reads until `done` holds for what came, or the server closes; pumps events meanwhile.
    bool ReadUntil(const std::function<bool(const std::string&)>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        char buffer[4096];
        while (!done(received) && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            const ssize_t got = ::recv(fd_, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (got > 0) received.append(buffer, size_t(got));
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                closedByServer = true;
                break;
            }
        }
        return done(received);
    }
    bool ReadToEnd() {
        ReadUntil([](const std::string&) { return false; });
        return closedByServer;
    }

    std::string received;
    bool closedByServer = false;

private:
    int fd_;
};

class HubTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "connection_hub_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }

    void Start(std::chrono::milliseconds idleLimit) {
        hub = std::make_unique<ConnectionHub>(log, idleLimit);
        interpreter = std::make_unique<Interpreter>(TestInstrument(true), device, *hub);
        hub->Serve(*interpreter);
        std::string error;
        ASSERT_TRUE(hub->Listen(QHostAddress::LocalHost, 0, error)) << error;
    }
    void TearDown() override {
        hub.reset();
        QCoreApplication::processEvents();
    }

    // Pumps events until the device side has been asked `count` things.
    void WaitForRequests(size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (device.requests.size() < count && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(device.requests.size(), count);
    }

    static DeviceEvent Event(DeviceEvent::Kind kind, uint64_t job) {
        DeviceEvent event;
        event.kind = kind;
        event.job = job;
        if (kind == DeviceEvent::Kind::Record)
            for (int k = 0; k < z210::scpi::kChannelCount; ++k)
                event.record.readings.push_back({k + 1, 10.0, z210::kParameterDc, 0.25 * (k + 1), std::nullopt, std::nullopt,
                                                 z210::ReadingStatus::Ok});
        return event;
    }

    std::ostringstream logText;
    ServerLog log{logText};
    ScriptedDevice device;
    std::unique_ptr<ConnectionHub> hub;
    std::unique_ptr<Interpreter> interpreter;
};

TEST_F(HubTest, AHalfClosedClientGetsTheAnswersToItsCompleteLines) {
    struct Row {
        const char* sent;
        std::vector<DeviceEvent::Kind> events;  // played for job 1 once the device side is asked
        const char* answers;
        const char* logged;  // a log line the case gives, "" for none
    };
    using Kind = DeviceEvent::Kind;
    const Row rows[] = {
        {"*IDN?\n", {}, "Z210,P-210,21040517,1.5\n", ""},
        {"*IDN?\r\nSYST:ERR?\n", {}, "Z210,P-210,21040517,1.5\n0,\"No error\"\n", ""},
        {"MEAS:VOLT:DC? (@4)\n", {Kind::Record, Kind::MeasurementEnded}, "+1.00000000E+00\n", ""},
        {"SOUR1:VOLT 1;:OUTP1 ON\nOUTP1?\n", {Kind::JobDone}, "1\n", ""},
        {"*IDN?\n*IDN?", {}, "Z210,P-210,21040517,1.5\n", "-420,\"Query UNTERMINATED;no line feed\" в \"*IDN?\""},
    };
    for (const Row& row : rows) {
        device.requests.clear();
        logText.str("");
        Start(0ms);
        RawClient client(hub->Port());
        client.Send(row.sent);
        client.HalfClose();
        if (!row.events.empty()) {
            WaitForRequests(1);
            for (const Kind kind : row.events) hub->OnDeviceEvent(Event(kind, 1));
        }
        EXPECT_TRUE(client.ReadToEnd()) << row.sent;
        EXPECT_EQ(client.received, row.answers) << row.sent;
        EXPECT_NE(logText.str().find("клиент 1 отключился"), std::string::npos) << row.sent;
        if (*row.logged) {
            EXPECT_NE(logText.str().find(row.logged), std::string::npos) << logText.str();
        }
    }
}

TEST_F(HubTest, AClientThatClosedFreesItsSlotForTheNextAtOnce) {
    Start(0ms);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::unique_ptr<RawClient>> clients;
        for (size_t k = 0; k < kMaxClients; ++k) clients.push_back(std::make_unique<RawClient>(hub->Port()));
        for (auto& client : clients) {
            client->Send("*IDN?\n");
            ASSERT_TRUE(client->ReadUntil([](const std::string& got) { return got.ends_with('\n'); })) << round;
        }
        clients.front()->Close();
        RawClient next(hub->Port());
        next.Send("*IDN?\n");
        EXPECT_TRUE(next.ReadUntil([](const std::string& got) { return got.ends_with('\n'); })) << round;
        EXPECT_EQ(next.received, "Z210,P-210,21040517,1.5\n") << round;
        RawClient fifth(hub->Port());
        EXPECT_TRUE(fifth.ReadToEnd()) << round;
        EXPECT_EQ(fifth.received, "") << round;
    }
    EXPECT_NE(logText.str().find("отказано 127.0.0.1:"), std::string::npos);
}

TEST_F(HubTest, ClientsOfAnotherChannelCountTowardsTheLimit) {
    Start(0ms);
    size_t links = kMaxClients - 1;
    hub->ShareLimit([&links] { return links; });
    const auto answered = [](const std::string& got) { return got.ends_with('\n'); };
    RawClient first(hub->Port());
    first.Send("*IDN?\n");
    EXPECT_TRUE(first.ReadUntil(answered));
    RawClient refused(hub->Port());
    EXPECT_TRUE(refused.ReadToEnd());
    EXPECT_EQ(refused.received, "");
    links = kMaxClients - 2;
    RawClient next(hub->Port());
    next.Send("*IDN?\n");
    EXPECT_TRUE(next.ReadUntil(answered));
    EXPECT_EQ(hub->Clients(), 2u);
}

TEST_F(HubTest, ASilentConnectionIsClosedAfterTheIdleLimitOneThatWaitsIsNot) {
    Start(100ms);
    RawClient waiting(hub->Port());
    RawClient silent(hub->Port());
    waiting.Send("MEAS:VOLT:DC? (@4)\n");
    WaitForRequests(1);
    EXPECT_TRUE(silent.ReadToEnd());
    EXPECT_NE(logText.str().find("клиент 2 отключён: молчал 100 мс"), std::string::npos) << logText.str();
    // As long as the silent one, and more: the measuring one is still there and gets its answer.
    hub->OnDeviceEvent(Event(DeviceEvent::Kind::Record, 1));
    hub->OnDeviceEvent(Event(DeviceEvent::Kind::MeasurementEnded, 1));
    EXPECT_TRUE(waiting.ReadUntil([](const std::string& got) { return got.ends_with('\n'); }));
    EXPECT_EQ(waiting.received, "+1.00000000E+00\n");
    EXPECT_FALSE(waiting.closedByServer);
}

TEST_F(HubTest, APortInUseIsRefusedInTheProgramsWords) {
    Start(0ms);
    ConnectionHub second(log, 0ms);
    std::string error;
    EXPECT_FALSE(second.Listen(QHostAddress::LocalHost, hub->Port(), error));
    EXPECT_EQ(error, "порт занят другой программой (может быть, уже работает Z210_Scpi)");
}

}  // namespace
}  // namespace z210test
