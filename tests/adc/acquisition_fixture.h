// An acquisition run against an unpaced simulated board: a view that records what the run shows
// and reports, stops the run after a chosen number of records, and set-ups built from a short
// list of channels.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "adc/run/acquisition_run.h"
#include "calibration_table.h"
#include "sim_library.h"
#include "z210api.h"

namespace z210test {

class RecordingView : public z210::AcquisitionView {
public:
    RecordingView(z210::AcquisitionSetup setup, std::atomic<bool>& terminated, size_t stopAfterRecords)
        : setup_(std::move(setup)), terminated_(terminated), stopAfter_(stopAfterRecords) {}

    z210::AcquisitionSetup RunStarted() override { return setup_; }
    void AdcConfigured(const z210::AdcRunShape& shape) override { adcShapes.push_back(shape); }
    void DacRateSet(double dacFreq) override { dacRates.push_back(dacFreq); }
    void ShowRecord(const z210::RecordValues& values) override {
        records.push_back(values);
        if (onRecord) onRecord(records.size());
        if (records.size() >= stopAfter_) terminated_ = true;
    }
    void ReportError(const std::string& text) override { errors.push_back(text); }

    std::function<void(size_t shown)> onRecord;  // after each record shown
    std::vector<z210::AdcRunShape> adcShapes;
    std::vector<double> dacRates;
    std::vector<z210::RecordValues> records;
    std::vector<std::string> errors;

private:
    z210::AcquisitionSetup setup_;
    std::atomic<bool>& terminated_;
    size_t stopAfter_;
};

// One measured input of a set-up.
struct Channel {
    uint32_t physical;
    int parType;
    uint32_t range = 0;
    uint32_t mode = 0;  // 0 common ground, 1 differential
};

inline constexpr double kAdcFreq = 1000000.0;
inline constexpr double kFrameFreq = 10000.0;

// Logical channels in the order given, all on the ADC stream; Run selects them.
inline z210::AcquisitionSetup MakeSetup(const std::vector<Channel>& channels, z210::ComputationMethod method,
                                        double acquisitionTime) {
    z210::AcquisitionSetup setup;
    setup.streamMask = Z210_STREAM_ADC;
    for (const Channel& c : channels) {
        const auto logical = static_cast<uint32_t>(setup.channelTable.size());
        setup.channelTable.push_back({logical, c.physical, c.mode, c.range, 1});
        setup.lChannelOfChannel[c.physical] = static_cast<int16_t>(logical);
        setup.parType[c.physical] = c.parType;
        setup.rangeIndex[c.physical] = static_cast<int>(c.range);
    }
    setup.adcFreq = kAdcFreq;
    setup.frameFreq = kFrameFreq;
    setup.dacFreq = 100000.0;
    setup.acquisitionTime = acquisitionTime;
    setup.method = method;
    return setup;
}

// A simulated board, unpaced (a receive returns at once), opened for each test and closed after.
class AcquisitionBench : public ::testing::Test {
protected:
    void TearDown() override {
        z210sim::ClearFaults();
        CloseDevice();
        z210sim::UseClock(std::make_shared<z210sim::SteadyClock>());
    }

    // speed 0: unpaced; otherwise paced by `clock`.
    void Install(z210sim::DeviceModel board, double speed = 0,
                 std::shared_ptr<const z210sim::Clock> clock = std::make_shared<z210sim::SteadyClock>()) {
        CloseDevice();
        z210sim::UseClock(std::move(clock));
        z210sim::BenchSetup bench;
        bench.devices.push_back(std::move(board));
        bench.speed = speed;
        z210sim::InstallBench(bench);
        serial_ = bench.devices.front().serial;
        h_ = Z210_Create();
        ASSERT_NE(h_, nullptr);
        ASSERT_EQ(P210_Open(h_, serial_.c_str()), 0);
        Z210_DEV_INFO info{};
        ASSERT_EQ(Z210_GetDevInfo(h_, &info), 0);
        factory_ = z210::BuildFactoryTable(info);
    }

    // Runs until `records` records were shown (or the run ends on its own) with every channel
    // of the set-up selected unless `selected` says otherwise.
    RecordingView Run(z210::AcquisitionSetup setup, size_t records = 1) {
        for (const auto& entry : setup.channelTable) selected_[entry.physical] = true;
        return RunSelected(std::move(setup), records);
    }
    RecordingView RunSelected(z210::AcquisitionSetup setup, size_t records,
                              const std::function<void(size_t)>& onRecord = {}) {
        terminated_ = false;
        adcStreamsReady_ = false;
        RecordingView view(std::move(setup), terminated_, records);
        view.onRecord = onRecord;
        RunWith(view);
        return view;
    }
    void RunWith(RecordingView& view) {
        z210::RunAcquisition(h_, view, {terminated_, adcStreamsReady_, dacPreloaded_, selected_}, {{}, {}});
    }

    // The board's factory pairs: what the working table hands to the device.
    std::array<z210::CoefPair, 6> FactoryPairs() const { return factory_.AdcCodeCoef; }

    // Leaves the device streaming, as a run that was never stopped would.
    void LeaveStreamsRunning() {
        ASSERT_EQ(Z210_SetLChannelCount(h_, 1), 0);
        ASSERT_EQ(Z210_Configure(h_, 0), 0);
        ASSERT_EQ(Z210_StreamsEnable(h_, Z210_STREAM_ADC | Z210_STREAM_DAC1), 0);
        ASSERT_EQ(Z210_StreamsStart(h_), 0);
        ASSERT_EQ(Z210_Configure(h_, 0), Z210_ERR_BUSY);
    }

    // The streams are off and stopped: the enabled mask reads 0 and the settings can be written,
    // which a running device refuses.
    void ExpectStreamsDisabledAndStopped(const std::string& what) {
        uint32_t mask = 0xFF;
        EXPECT_EQ(Z210_GetEnabledStreams(h_, &mask), 0) << what;
        EXPECT_EQ(mask, 0u) << what;
        EXPECT_EQ(Z210_Configure(h_, 0), 0) << what;
    }

    Z210_HANDLE h_ = nullptr;
    std::string serial_;
    z210::CalibrationTable factory_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> adcStreamsReady_{false};
    std::atomic<bool> dacPreloaded_{false};
    z210::ChannelSelection selected_{};

private:
    void CloseDevice() {
        if (!h_) return;
        Z210_Free(h_);
        h_ = nullptr;
    }
};

}  // namespace z210test
