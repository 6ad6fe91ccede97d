// Several connections with the device side played by the test: a line runs as a unit against the
// other connections' lines, SYSTem:LOCK keeps a sequence of lines together, and a connection
// that sets the outputs gets its turn while others measure.
#include <gtest/gtest.h>

#include "interpreter_fixture.h"

namespace z210test {
namespace {

using Kind = DeviceEvent::Kind;

// The level of DAC 1 the device side was told for its last request.
double Level(const ScriptedDevice& device) { return device.lastSetup.dac[0].constLevel; }

TEST_F(InterpreterTest, ALineRunsAsAUnitAgainstTheOtherConnectionsLines) {
    // Each connection sets DAC 1, switches it on and measures it, in one line; the other's line
    // comes in while the first waits for the generator, and waits in turn.
    const SessionId second = interpreter->Open();
    const struct {
        SessionId from;
        const char* line;
        double level;
    } clients[] = {{session, "SOUR1:VOLT 1.5;:OUTP1 ON;:VOLT:MODE SING;:MEAS:VOLT:DC? (@1)", 1.5},
                   {second, "SOUR1:VOLT -2;:OUTP1 ON;:VOLT:MODE SING;:MEAS:VOLT:DC? (@1)", -2.0}};
    for (const auto& client : clients) EXPECT_TRUE(Send(client.line, client.from).empty());
    uint64_t job = 0;
    for (const auto& client : clients) {
        ASSERT_EQ(device.requests.size(), size_t(job + 1)) << client.line;
        EXPECT_TRUE(device.requests.back().starts_with("outputs " + std::to_string(job + 1) + " 1")) << device.requests.back();
        EXPECT_EQ(Level(device), client.level);
        Event(Done(++job));
        ASSERT_EQ(device.requests.size(), size_t(job + 1));
        EXPECT_TRUE(device.requests.back().starts_with("measure " + std::to_string(job + 1))) << device.requests.back();
        EXPECT_EQ(Level(device), client.level) << "the other's level came between";
        Event(Record(++job, client.level));
        Event(Ended(job));
        EXPECT_EQ(replies.lines[client.from].size(), 1u);
    }
    EXPECT_EQ(Errors(session), std::vector<int>{});
    EXPECT_EQ(Errors(second), std::vector<int>{});
}

TEST_F(InterpreterTest, TheLockKeepsASequenceOfLinesTogether) {
    const SessionId second = interpreter->Open();
    const SessionId third = interpreter->Open();
    const struct {
        SessionId from;
        const char* line;
        const char* answer;  // "": none yet
    } steps[] = {
        {session, "SYST:LOCK:REQ?", "1"},
        {session, "SYST:LOCK:REQ?", "1"},  // its own already
        {second, "SYST:LOCK:REQ?", "0"},
        {second, "APER 0.5;:APER?", ""},  // waits for the lock
        {second, "*IDN?", ""},              // behind its own waiting line
        {third, "SYST:ERR?", "0,\"No error\""},  // touches only its connection: at once
        // APERture? answers the record the set-up makes: a power of two of frames by the spectrum method.
        {session, "APER 0.25;:APER?", "+2.62144000E-01"},
        {session, "APER?", "+2.62144000E-01"},
    };
    for (const auto& step : steps) EXPECT_EQ(Query(step.line, step.from), step.answer) << step.line;
    EXPECT_TRUE(replies.lines[second].size() == 1u);  // only its refused request
    Send("SYST:LOCK:REL");
    ASSERT_EQ(replies.lines[second].size(), 3u);
    EXPECT_EQ(replies.lines[second][1], "+5.24288000E-01\n");
    EXPECT_EQ(replies.lines[second][2], "Z210,P-210,21040517,1.5\n");
    // Releasing a lock it does not hold is an error; a lock whose holder leaves is free.
    Send("SYST:LOCK:REL", second);
    EXPECT_EQ(Errors(second), std::vector<int>{kExecutionError});
    EXPECT_EQ(Query("SYST:LOCK:REQ?", third), "1");
    interpreter->Close(third, "");
    EXPECT_EQ(Query("SYST:LOCK:REQ?", second), "1");
    EXPECT_EQ(Errors(), std::vector<int>{});
}

TEST_F(InterpreterTest, AConnectionSettingTheOutputsGetsItsTurnWhileOthersMeasure) {
    const SessionId second = interpreter->Open();
    const SessionId setter = interpreter->Open();
    uint64_t job = 0;
    // Two connections measure without pause; the third's line comes in the middle of it.
    Send("MEAS:VOLT:DC? (@3)", session);
    Send("MEAS:VOLT:DC? (@4)", second);
    Send("SOUR1:VOLT 1;:OUTP1 ON;:OUTP1?", setter);
    bool outputsAsked = false;
    for (int round = 0; round < 6 && !outputsAsked; ++round) {
        const std::string request = device.requests.back();
        ++job;
        if (request.starts_with("outputs")) {
            outputsAsked = true;
            Event(Done(job));
            break;
        }
        Event(Record(job, 0.0));
        Event(Ended(job));
        // Each measuring connection asks again at once.
        for (const SessionId from : {session, second})
            if (!interpreter->Pending(from)) Send("MEAS:VOLT:DC? (@3)", from);
    }
    EXPECT_TRUE(outputsAsked);
    // The measurements still asked for go ahead.
    for (int left = 0; left < 4 && (interpreter->Pending(session) || interpreter->Pending(second)); ++left) {
        ASSERT_TRUE(device.requests.back().starts_with("measure " + std::to_string(++job))) << device.requests.back();
        Event(Record(job, 0.0));
        Event(Ended(job));
    }
    ASSERT_EQ(replies.lines[setter].size(), 1u);
    EXPECT_EQ(replies.lines[setter][0], "1\n");
    EXPECT_EQ(Errors(setter), std::vector<int>{});
    EXPECT_EQ(Errors(session), std::vector<int>{});
    EXPECT_EQ(Errors(second), std::vector<int>{});
}

}  // namespace
}  // namespace z210test
