// The server's device side on simulated benches: known inputs measured, the DAC looped back to
// inputs 1 and 2 through the outputs (and at 0 V once they are off, also after the end of a
// worker), an aborted endless measurement, an injected failure and a vanished device, the rate the
// device reports, and the start's refusals.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sstream>

#include "scpi/device/device_start.h"
#include "scpi/device/device_worker.h"
#include "instrument/config_settings.h"
#include "sim_library.h"
#include "z210binding.h"

namespace z210test {
namespace {

using namespace z210::scpi;
using z210::ReadingStatus;
using Kind = DeviceEvent::Kind;
using Term = z210sim::SignalTerm::Kind;

// The reading of the 0-based input k in a record; a record that lacks it fails the test.
z210::Reading ReadingAt(const z210::Record& record, int k) {
    const z210::Reading* reading = record.Find(k + 1);
    EXPECT_NE(reading, nullptr) << "input " << k + 1;
    return reading ? *reading : z210::Reading{};
}
double Dc(const z210::Record& record, int k) { return ReadingAt(record, k).dcVolts.value_or(std::nan("")); }
double Ac(const z210::Record& record, int k) { return ReadingAt(record, k).acVolts.value_or(std::nan("")); }
ReadingStatus StatusOf(const z210::Record& record, int k) { return ReadingAt(record, k).status; }

constexpr const char* kSerial = "21040517";

// The events of a worker, as they come from its threads.
class EventLog {
public:
    EventSink Sink() {
        return [this](DeviceEvent event) {
            const std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
            arrived_.notify_all();
        };
    }
    // The next event; a kind nobody asked for fails the test (a stuck worker ends it after a
    // generous guard).
    DeviceEvent Next(Kind kind) {
        std::unique_lock lock(mutex_);
        const bool arrived = arrived_.wait_for(lock, std::chrono::seconds(60), [this] { return !events_.empty(); });
        EXPECT_TRUE(arrived);
        if (!arrived) return {};
        DeviceEvent event = std::move(events_.front());
        events_.pop_front();
        EXPECT_EQ(event.kind, kind) << "error " << event.error.code << " " << event.error.info;
        return event;
    }
    // The record events of a measurement up to its end, which is returned.
    DeviceEvent UntilEnd(std::vector<z210::Record>& records) {
        for (;;) {
            DeviceEvent event;
            {
                std::unique_lock lock(mutex_);
                EXPECT_TRUE(arrived_.wait_for(lock, std::chrono::seconds(60), [this] { return !events_.empty(); }));
                if (events_.empty()) return {};
                event = std::move(events_.front());
                events_.pop_front();
            }
            if (event.kind != Kind::Record) return event;
            records.push_back(event.record);
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<DeviceEvent> events_;
};

z210sim::InputSource Level(double volts) { return {{{Term::Constant, volts, 0, 0, 0}}}; }

class DeviceWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(z210::BindApi(), "");
        z210sim::DeviceModel board = z210sim::DefaultBoard(1);
        board.inputs = {};
        board.inputs[0] = {{{Term::Dac, 0, 0, 0, 0}}};
        board.inputs[1] = {{{Term::Dac, 0, 0, 0, 1}}};
        board.inputs[2] = Level(0.25);
        board.inputs[3] = {{{Term::Constant, -0.5, 0, 0, 0}, {Term::Sine, 0.2, 1000, 0, 0}}};
        z210sim::BenchSetup bench;
        bench.devices = {board};
        bench.speed = 1.0;
        z210sim::InstallBench(bench);
        setup = z210::DefaultConfig();
        setup.connectionMode = 0;
        setup.checked = {};
        for (const int k : {0, 1, 2, 3}) setup.checked[static_cast<size_t>(k)] = true;
        setup.allChannels = z210::GroupCheck::Indeterminate;
        setup.types.fill(z210::kParameterDc);
        setup.types[3] = z210::kParameterAcDc;
        setup.ranges.fill(0);
        setup.method = z210::ComputationMethod::Sum;
        setup.adcRateKhz = 100;
        setup.acquisitionTime = 0.1;
        setup.dacRateKhz = 100;
        std::ostringstream err;
        std::variant<StartedDevice, int> start = StartDevice(session, setup, std::nullopt, err, "test");
        ASSERT_TRUE(std::holds_alternative<StartedDevice>(start)) << err.str();
        started = std::get<StartedDevice>(start);
        worker = std::make_unique<DeviceWorker>(started.device, log.Sink());
    }
    void TearDown() override {
        worker.reset();
        z210sim::ClearFaults();
    }

    // One record of the set-up; its readings.
    z210::Record MeasureOnce(uint64_t job) {
        worker->Measure(job, setup, 1, 0.0);
        std::vector<z210::Record> records;
        const DeviceEvent end = log.UntilEnd(records);
        EXPECT_EQ(end.kind, Kind::MeasurementEnded);
        EXPECT_EQ(end.error.code, 0) << end.error.info;
        EXPECT_EQ(records.size(), 1u);
        return records.empty() ? z210::Record{} : records[0];
    }

    z210::DeviceSession session;
    z210::InstrumentConfig setup;
    StartedDevice started;
    EventLog log;
    std::unique_ptr<DeviceWorker> worker;
};

TEST_F(DeviceWorkerTest, TheStartNamesTheDeviceAndItsRates) {
    EXPECT_EQ(started.identity.model, "P-210");
    EXPECT_EQ(started.identity.serial, kSerial);
    EXPECT_EQ(started.identity.firmware, "1.5");
    EXPECT_TRUE(started.identity.hasDac);
    EXPECT_DOUBLE_EQ(started.adcFreq, 100000.0);
    EXPECT_DOUBLE_EQ(started.dacFreq, 100000.0);
}

TEST_F(DeviceWorkerTest, KnownInputsAreMeasuredRecordByRecord) {
    worker->Measure(1, setup, 3, 0.0);
    std::vector<z210::Record> records;
    const DeviceEvent end = log.UntilEnd(records);
    EXPECT_EQ(end.kind, Kind::MeasurementEnded);
    EXPECT_EQ(end.error.code, 0) << end.error.info;
    EXPECT_NEAR(end.adcFreq, 100000.0, 1e-6);
    ASSERT_EQ(records.size(), 3u);
    for (const z210::Record& record : records) {
        EXPECT_NEAR(Dc(record, 2), 0.25, 1e-3);
        EXPECT_NEAR(Dc(record, 3), -0.5, 2e-3);
        EXPECT_NEAR(Ac(record, 3), 0.2 / std::sqrt(2.0), 2e-3);
        EXPECT_FALSE((StatusOf(record, 3) == ReadingStatus::OverRange) || (StatusOf(record, 3) == ReadingStatus::NoSignal));
    }
}

TEST_F(DeviceWorkerTest, OverRangeAndNoSignalAreFlaggedAndTheRunGoesOn) {
    z210sim::DeviceModel board = z210sim::DefaultBoard(1);
    board.inputs = {};
    board.inputs[3] = {{{Term::Constant, -0.5, 0, 0, 0}, {Term::Sine, 0.2, 1000, 0, 0}}};
    board.inputs[4] = Level(12.0);
    z210sim::BenchSetup bench;
    bench.devices = {board};
    worker.reset();
    z210sim::InstallBench(bench);
    session.Release();
    std::ostringstream err;
    std::variant<StartedDevice, int> start = StartDevice(session, setup, std::nullopt, err, "test");
    ASSERT_TRUE(std::holds_alternative<StartedDevice>(start)) << err.str();
    worker = std::make_unique<DeviceWorker>(std::get<StartedDevice>(start).device, log.Sink());
    setup.checked = {};
    for (const int k : {3, 4, 5}) setup.checked[static_cast<size_t>(k)] = true;
    setup.types[5] = z210::kParameterAc;  // an input at 0 V: no AC signal
    setup.method = z210::ComputationMethod::Fft;
    worker->Measure(1, setup, 2, 0.0);
    std::vector<z210::Record> records;
    EXPECT_EQ(log.UntilEnd(records).error.code, 0);
    ASSERT_EQ(records.size(), 2u);
    for (const z210::Record& record : records) {
        EXPECT_TRUE((StatusOf(record, 5) == ReadingStatus::NoSignal));
        EXPECT_FALSE((StatusOf(record, 5) == ReadingStatus::OverRange));
        EXPECT_FALSE((StatusOf(record, 3) == ReadingStatus::NoSignal) || (StatusOf(record, 3) == ReadingStatus::OverRange));
        EXPECT_NEAR(Ac(record, 3), 0.2 / std::sqrt(2.0), 2e-3);
        EXPECT_TRUE((StatusOf(record, 4) == ReadingStatus::OverRange));
    }
}

TEST_F(DeviceWorkerTest, TheOutputsLoopBackAndAreAtZeroOnceOff) {
    setup.dacEnabled = true;
    setup.dac[0] = {true, z210::kConstantSignal, 1.5, 0.0, 0.0, 0.0};
    setup.dac[1] = {true, z210::kConstantSignal, -2.25, 0.0, 0.0, 0.0};
    worker->SetOutputs(1, setup);
    EXPECT_EQ(log.Next(Kind::JobDone).error.code, 0);
    z210::Record record = MeasureOnce(2);
    EXPECT_NEAR(Dc(record, 0), 1.5, 5e-3);
    EXPECT_NEAR(Dc(record, 1), -2.25, 5e-3);
    // Output 2 off: 0 V on input 2 while output 1 plays on.
    setup.dac[1].enabled = false;
    worker->SetOutputs(3, setup);
    EXPECT_EQ(log.Next(Kind::JobDone).error.code, 0);
    record = MeasureOnce(4);
    EXPECT_NEAR(Dc(record, 0), 1.5, 5e-3);
    EXPECT_NEAR(Dc(record, 1), 0.0, 5e-3);
    // The end of the worker leaves output 1 at 0 V too.
    worker.reset();
    worker = std::make_unique<DeviceWorker>(started.device, log.Sink());
    setup.dacEnabled = false;
    record = MeasureOnce(5);
    EXPECT_NEAR(Dc(record, 0), 0.0, 5e-3);
}

// A failure of the outputs is the answer to the request that started them, named by the failed
// operation, and leaves them off: the next measurement reads 0 V on the looped-back input.
TEST_F(DeviceWorkerTest, AFailureOfTheOutputsIsTheirRequestsAnswerAndLeavesThemOff) {
    struct Case {
        const char* operation;
        uint32_t call;     // 0: every call
        bool byMeasure;    // the outputs start with a measurement, not on their own
        const char* info;  // the error's information
    };
    const Case cases[] = {
        {"Z210_Send", 1, false, "generator: Z210_Send failed (-14)"},
        {"Z210_Send", 0, false, "generator: Z210_Send failed (-14)"},
        {"Z210_PreloadStart", 1, false, "generator: Z210_PreloadStart failed (-14)"},
        {"Z210_StreamsStart", 1, false, "outputs: Z210_StreamsStart failed (-14)"},
        {"Z210_Send", 0, true, "generator: Z210_Send failed (-14)"},
    };
    uint64_t job = 0;
    for (const Case& c : cases) {
        z210sim::AddFault({c.operation, kSerial, c.call, z210sim::FaultRule::Action::Fail, -14, 0});
        z210::InstrumentConfig on = setup;
        on.dacEnabled = true;
        on.dac[0] = {true, z210::kConstantSignal, 1.5, 0.0, 0.0, 0.0};
        if (c.byMeasure) {
            worker->Measure(++job, on, 1, 0.0);
            std::vector<z210::Record> records;
            const DeviceEvent end = log.UntilEnd(records);
            EXPECT_EQ(end.kind, Kind::MeasurementEnded) << c.info;
            EXPECT_EQ(end.error.code, kHardwareError) << c.info;
            EXPECT_EQ(end.error.info, c.info);
            EXPECT_TRUE(end.outputsOff) << c.info;
        } else {
            worker->SetOutputs(++job, on);
            const DeviceEvent done = log.Next(Kind::JobDone);
            EXPECT_EQ(done.error.code, kHardwareError) << c.info;
            EXPECT_EQ(done.error.info, c.info);
        }
        z210sim::ClearFaults();
        EXPECT_NEAR(Dc(MeasureOnce(++job), 0), 0.0, 5e-3) << c.info;
    }
}

// A measurement with the outputs on takes its records from a run that keeps playing: the next
// measurement of the same set-up starts no stream (a failing start would fail it), another
// set-up starts a new run.
TEST_F(DeviceWorkerTest, MeasurementsWithTheOutputsOnKeepThemPlaying) {
    z210::InstrumentConfig on = setup;
    on.dacEnabled = true;
    on.dac[0] = {true, z210::kConstantSignal, 1.5, 0.0, 0.0, 0.0};
    worker->SetOutputs(1, on);
    EXPECT_EQ(log.Next(Kind::JobDone).error.code, 0);
    std::vector<z210::Record> records;
    uint64_t job = 1;
    for (const uint64_t count : {1u, 2u, 1u}) {
        worker->Measure(++job, on, count, 0.0);
        records.clear();
        EXPECT_EQ(log.UntilEnd(records).error.code, 0);
        ASSERT_EQ(records.size(), count);
        for (const z210::Record& record : records) EXPECT_NEAR(Dc(record, 0), 1.5, 5e-3);
        if (job == 2) z210sim::AddFault({"Z210_StreamsStart", kSerial, 0, z210sim::FaultRule::Action::Fail, -14, 0});
    }
    z210::InstrumentConfig other = on;
    other.acquisitionTime = 0.2;
    worker->Measure(++job, other, 1, 0.0);
    records.clear();
    const DeviceEvent end = log.UntilEnd(records);
    EXPECT_EQ(end.error.code, kHardwareError);
    EXPECT_TRUE(records.empty());
}

// The outputs start again after a measurement that ended without them (an aborted endless one),
// with nobody waiting; a failure there still comes, as OutputsFailed, and leaves the output at
// 0 V, not at its level.
TEST_F(DeviceWorkerTest, AFailureOfTheOutputsRestartAfterAMeasurementIsReported) {
    z210::InstrumentConfig on = setup;
    on.dacEnabled = true;
    on.dac[0] = {true, z210::kConstantSignal, 1.5, 0.0, 0.0, 0.0};
    worker->SetOutputs(1, on);
    EXPECT_EQ(log.Next(Kind::JobDone).error.code, 0);
    // The measurement's own start is the first call, the outputs' restart the second.
    z210sim::AddFault({"Z210_StreamsStart", kSerial, 2, z210sim::FaultRule::Action::Fail, -14, 0});
    worker->Measure(2, on, 0, 0.0);
    EXPECT_NEAR(Dc(log.Next(Kind::Record).record, 0), 1.5, 5e-3);
    worker->Abort(2);
    std::vector<z210::Record> records;
    const DeviceEvent end = log.UntilEnd(records);
    EXPECT_EQ(end.kind, Kind::MeasurementEnded);
    EXPECT_EQ(end.error.code, 0);
    const DeviceEvent failed = log.Next(Kind::OutputsFailed);
    EXPECT_EQ(failed.error.code, kHardwareError);
    EXPECT_EQ(failed.error.info, "outputs: Z210_StreamsStart failed (-14)");
    z210sim::ClearFaults();
    EXPECT_NEAR(Dc(MeasureOnce(3), 0), 0.0, 5e-3);
}

TEST_F(DeviceWorkerTest, AnEndlessMeasurementEndsWhenAborted) {
    worker->Measure(1, setup, 0, 0.0);
    EXPECT_EQ(log.Next(Kind::Record).job, 1u);
    worker->Abort(1);
    std::vector<z210::Record> records;
    const DeviceEvent end = log.UntilEnd(records);
    EXPECT_EQ(end.kind, Kind::MeasurementEnded);
    EXPECT_EQ(end.error.code, 0);
    // A measurement aborted before its turn ends without touching the device.
    worker->Abort(2);
    worker->Measure(2, setup, 1, 0.0);
    EXPECT_EQ(log.Next(Kind::MeasurementEnded).job, 2u);
}

// A timed trigger's measurement waits out its delay with the outputs playing, then measures; an
// abort during the wait ends it without a record.
TEST_F(DeviceWorkerTest, ADelayedMeasurementWaitsWithTheOutputsPlayingOrEndsWhenAborted) {
    setup.dac[0].signalType = z210::kConstantSignal;
    setup.dac[0].constLevel = 1.5;
    setup.dac[0].enabled = true;
    setup.dacEnabled = true;
    worker->SetOutputs(1, setup);
    EXPECT_EQ(log.Next(Kind::JobDone).error.code, 0);
    worker->Measure(2, setup, 1, 0.2);
    std::vector<z210::Record> records;
    EXPECT_EQ(log.UntilEnd(records).error.code, 0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NEAR(Dc(records[0], 0), 1.5, 5e-3);
    worker->Measure(3, setup, 1, 600.0);
    worker->Abort(3);
    records.clear();
    const DeviceEvent end = log.UntilEnd(records);
    EXPECT_EQ(end.job, 3u);
    EXPECT_EQ(end.error.code, 0);
    EXPECT_TRUE(records.empty());
    EXPECT_NEAR(Dc(MeasureOnce(4), 0), 1.5, 5e-3);
}

TEST_F(DeviceWorkerTest, AnInjectedFailureIsAHardwareErrorAndTheNextMeasurementWorks) {
    z210sim::AddFault({"Z210_Recv", kSerial, 1, z210sim::FaultRule::Action::Fail, Z210_ERR_INJECTED, 0});
    worker->Measure(1, setup, 1, 0.0);
    const DeviceEvent end = log.Next(Kind::MeasurementEnded);
    EXPECT_EQ(end.error.code, kHardwareError);
    EXPECT_EQ(end.error.info, "measurement: Z210_Recv failed (" + std::to_string(Z210_ERR_INJECTED) + ")");
    EXPECT_NE(end.error.detail.find("Z210_Recv"), std::string::npos) << end.error.detail;
    EXPECT_NE(end.error.detail.find(Z210_GetErrorString(Z210_ERR_INJECTED)), std::string::npos) << end.error.detail;
    EXPECT_NEAR(Dc(MeasureOnce(2), 2), 0.25, 1e-3);
}

TEST_F(DeviceWorkerTest, AVanishedDeviceIsMissingForEveryLaterRequest) {
    z210sim::AddFault({"Z210_Recv", kSerial, 2, z210sim::FaultRule::Action::Vanish, 0, 0});
    worker->Measure(1, setup, 0, 0.0);
    std::vector<z210::Record> records;
    const DeviceEvent end = log.UntilEnd(records);
    EXPECT_EQ(end.error.code, kHardwareMissing) << end.error.info;
    worker->ProgramRate(2, setup);
    EXPECT_EQ(log.Next(Kind::JobDone).error.code, kHardwareMissing);
    worker->Measure(3, setup, 1, 0.0);
    EXPECT_EQ(log.Next(Kind::MeasurementEnded).error.code, kHardwareMissing);
}

TEST_F(DeviceWorkerTest, TheRateIsTheOneTheDeviceRunsAt) {
    setup.adcRateKhz = 300;
    worker->ProgramRate(1, setup);
    const DeviceEvent done = log.Next(Kind::JobDone);
    EXPECT_EQ(done.error.code, 0);
    EXPECT_NEAR(done.adcFreq, 2e6 / 7, 1e-6);
}

TEST(DeviceStart, RefusesAnUnknownDeviceAndAnEmptyBench) {
    ASSERT_EQ(z210::BindApi(), "");
    z210sim::InstallBench(z210sim::DefaultBench());
    const z210::InstrumentConfig setup = z210::DefaultConfig();
    struct Row {
        std::optional<std::string> device;
        bool empty;
        int code;
        const char* message;
    };
    for (const Row& row : {Row{"9", false, 2, "test: --device: нет устройства '9' среди 2 найденных"},
                           Row{std::nullopt, true, 1, "test: Не найдено ни одного устройства типа Z210!!!"}}) {
        if (row.empty) z210sim::InstallBench({});
        z210::DeviceSession session;
        std::ostringstream err;
        const std::variant<StartedDevice, int> start = StartDevice(session, setup, row.device, err, "test");
        ASSERT_TRUE(std::holds_alternative<int>(start));
        EXPECT_EQ(std::get<int>(start), row.code);
        EXPECT_TRUE(err.str().starts_with(row.message)) << err.str();
    }
    z210sim::InstallBench(z210sim::DefaultBench());
    z210::DeviceSession session;
    std::ostringstream err;
    const std::variant<StartedDevice, int> start = StartDevice(session, setup, "22113064", err, "test");
    ASSERT_TRUE(std::holds_alternative<StartedDevice>(start)) << err.str();
    EXPECT_EQ(std::get<StartedDevice>(start).identity.model, "U-210");
    EXPECT_EQ(std::get<StartedDevice>(start).identity.firmware, "1.2.3");
}

}  // namespace
}  // namespace z210test
