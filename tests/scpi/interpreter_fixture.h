// The interpreter with a device side the test plays: every request it makes is written down as a
// line, and the test answers with the events the device side would send.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scpi/commands/interpreter.h"
#include "instrument/config_settings.h"

namespace z210test {

using namespace z210::scpi;

class ScriptedDevice : public DevicePort {
public:
    // "measure <job> records <n> channels <list>", with " later" when it is to wait first.
    void Measure(uint64_t job, const z210::InstrumentConfig& setup, uint64_t records, double delaySeconds) override {
        std::string channels;
        for (size_t k = 0; k < setup.checked.size(); ++k)
            if (setup.checked[k]) channels += (channels.empty() ? "" : ",") + std::to_string(k + 1);
        requests.push_back("measure " + std::to_string(job) + " records " + std::to_string(records) + " channels " + channels +
                           (delaySeconds > 0 ? " later" : ""));
        delays.push_back(delaySeconds);
        lastSetup = setup;
    }
    void Abort(uint64_t job) override { requests.push_back("abort " + std::to_string(job)); }
    void SetOutputs(uint64_t job, const z210::InstrumentConfig& setup) override {
        requests.push_back("outputs " + std::to_string(job) + " " + (setup.dac[0].enabled ? "1" : "0") +
                           (setup.dac[1].enabled ? "1" : "0"));
        lastSetup = setup;
    }
    void ProgramRate(uint64_t job, const z210::InstrumentConfig& setup) override {
        requests.push_back("rate " + std::to_string(job));
        lastSetup = setup;
    }

    std::vector<std::string> requests;
    std::vector<double> delays;  // of each measure request
    z210::InstrumentConfig lastSetup;
};

class Replies : public ReplyPort {
public:
    void Reply(SessionId session, const std::string& line) override { lines[session].push_back(line); }
    void Log(const std::string& text) override { log.push_back(text); }

    std::map<SessionId, std::vector<std::string>> lines;
    std::vector<std::string> log;
};

// The instrument of the tests: a P-210 on the default set-up.
inline InstrumentStart TestInstrument(bool hasDac) {
    InstrumentStart start;
    start.identity = {"P-210", "21040517", "1.5", hasDac};
    start.setup = z210::DefaultConfig();
    start.reset = start.setup;
    start.adcFreq = 500000;
    start.frame = {500000.0 / 16, 16};  // the 16 differential inputs of a fresh set-up
    start.dacFreq = 1e6;
    return start;
}

class InterpreterTest : public ::testing::Test {
protected:
    InterpreterTest() { Restart(true); }

    void Restart(bool hasDac) {
        interpreter = std::make_unique<Interpreter>(TestInstrument(hasDac), device, replies);
        session = interpreter->Open();
    }

    // Sends the line and returns the response lines it gave (without line feeds).
    std::vector<std::string> Send(const std::string& line, SessionId from = 0) {
        const SessionId id = from == 0 ? session : from;
        const size_t before = replies.lines[id].size();
        interpreter->Receive(id, {false, line});
        std::vector<std::string> got;
        for (size_t i = before; i < replies.lines[id].size(); ++i) {
            std::string text = replies.lines[id][i];
            EXPECT_TRUE(text.ends_with('\n'));
            text.pop_back();
            got.push_back(text);
        }
        return got;
    }

    // The one response line, or "" when none came.
    std::string Query(const std::string& line, SessionId from = 0) {
        const std::vector<std::string> got = Send(line, from);
        EXPECT_LE(got.size(), 1u) << line;
        return got.empty() ? "" : got[0];
    }

    // The codes in the connection's error queue, emptied.
    std::vector<int> Errors(SessionId from = 0) {
        std::vector<int> codes;
        for (int i = 0; i < 25; ++i) {
            const std::string response = Query("SYST:ERR?", from);
            const int code = std::stoi(response);
            if (code == 0) break;
            codes.push_back(code);
        }
        return codes;
    }

    void Event(DeviceEvent event) { interpreter->OnDeviceEvent(event); }

    static DeviceEvent Record(uint64_t job, double base) {
        DeviceEvent event;
        event.kind = DeviceEvent::Kind::Record;
        event.job = job;
        for (int k = 0; k < z210::scpi::kChannelCount; ++k)
            event.record.readings.push_back({k + 1, 10.0, z210::kParameterAcDc, base + k, 0.5 + k / 100.0, 1000.0 * (k + 1),
                                             z210::ReadingStatus::Ok});
        return event;
    }
    static DeviceEvent Ended(uint64_t job, Error error = {}) {
        DeviceEvent event;
        event.kind = DeviceEvent::Kind::MeasurementEnded;
        event.job = job;
        event.error = std::move(error);
        event.adcFreq = 500000;
        return event;
    }
    static DeviceEvent Done(uint64_t job, Error error = {}, double adcFreq = 0) {
        DeviceEvent event;
        event.kind = DeviceEvent::Kind::JobDone;
        event.job = job;
        event.error = std::move(error);
        event.adcFreq = adcFreq;
        return event;
    }

    ScriptedDevice device;
    Replies replies;
    std::unique_ptr<Interpreter> interpreter;
    SessionId session = 0;
};

}  // namespace z210test
