// The spectrum of one chosen channel handed out by the record's measurement: the magnitudes the
// measurement computed, its peak and band, and no change to the readings.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>

#include "adc/run/record_processing.h"
#include "adc/core/record_sizing.h"
#include "adc/run/run_buffers.h"

namespace {

// Frame frequency in Hz; the test expects the spectrum's bin spacing to be this divided by the
// samples per channel.
constexpr double kFrameFreq = 10000.0;
// The sine in Measure makes exactly kPeakBin whole cycles over the record, so its energy falls on
// that one bin and the peak search must return it.
constexpr uint32_t kPeakBin = 300;
constexpr double kAmplitude = 1.5;
constexpr double kLevel = 0.25;

// Two inputs are measured together: each frame of adcData holds two samples, slot 0 for input 3
// and slot 1 for input 5, matching the two logical channels set below.
struct RecordOnTwoInputs {
    z210::AcquisitionSetup setup;
    z210::RecordShape shape;
    z210::RunBuffers buffers;
    z210::ChannelSelection selected{};
    std::atomic<bool> terminated{false};

    // Input 3 carries a sine on bin kPeakBin, input 5 a level; logical channels 0 and 1.
    explicit RecordOnTwoInputs(z210::ComputationMethod method) {
        setup.method = method;
        setup.lChannelOfChannel[3] = 0;
        setup.lChannelOfChannel[5] = 1;
        setup.parType[3] = z210::kParameterAc;
        setup.parType[5] = z210::kParameterDc;
        selected[3] = true;
        selected[5] = true;
        // The record is sized for the method and the two-slot frame; its samplesPerChannel then
        // sets both the shape and how many frames Measure writes.
        const z210::RecordSize size = z210::SizeRecord(method, 0.75, kFrameFreq, 2);
        shape = {size.samplesPerChannel, 2, kFrameFreq};
        EXPECT_TRUE(z210::MakeRunBuffers(size, terminated, buffers).Ok());
    }

    // Rewrites the same record on every call, so two measurements by one fixture see identical
    // readings and can be compared exactly; a null spectrum asks for no spectrum.
    z210::MeasureOutcome Measure(z210::RecordValues& values, z210::SpectrumSnapshot* spectrum) {
        const uint32_t n = shape.samplesPerChannel;
        for (uint32_t s = 0; s < n; ++s) {
            buffers.adcData[2 * s] = kAmplitude * std::sin(2 * std::numbers::pi * kPeakBin * s / n);
            buffers.adcData[2 * s + 1] = kLevel;
        }
        return z210::MeasureRecord(setup, shape, buffers, selected, {&terminated, nullptr}, values, spectrum);
    }
};

TEST(RecordSpectrum, HandsOutTheChosenChannelsMagnitudesPeakAndBand) {
    RecordOnTwoInputs record(z210::ComputationMethod::Fft);
    z210::RecordValues plain{}, tapped{};
    // The plain measurement is the reference that the tapped one must match.
    ASSERT_EQ(record.Measure(plain, nullptr), z210::MeasureOutcome::Done);
    z210::SpectrumSnapshot spectrum;
    spectrum.channel = 3;
    ASSERT_EQ(record.Measure(tapped, &spectrum), z210::MeasureOutcome::Done);

    const uint32_t n = record.shape.samplesPerChannel;
    // The band is 2·H bins starting H below the peak; for example with H = 5 it runs from bin 295
    // to bin 304.
    const uint32_t halfWidth = record.buffers.analyzer->HalfWidth();
    ASSERT_TRUE(spectrum.valid);
    // Only the first n/2 bins are handed out.
    ASSERT_EQ(spectrum.magnitudes.size(), n / 2);
    EXPECT_EQ(spectrum.peak, static_cast<int>(kPeakBin));
    EXPECT_EQ(spectrum.bandFirst, kPeakBin - halfWidth);
    EXPECT_EQ(spectrum.bandLast, kPeakBin + halfWidth - 1);
    EXPECT_DOUBLE_EQ(spectrum.binHz, kFrameFreq / n);
    // A sine lying exactly on a bin keeps its amplitude, scaled by the window's gain.
    EXPECT_NEAR(spectrum.magnitudes[kPeakBin], kAmplitude * spectrum.windowGain, 1e-9) << "a sine on a bin";
    // Compares every ADC channel, not only the two measured, so the tap must leave all readings
    // unchanged.
    for (size_t c = 0; c < z210::kAdcChannelCount; ++c) {
        EXPECT_EQ(tapped[c].ac, plain[c].ac) << "channel " << c;
        EXPECT_EQ(tapped[c].dc, plain[c].dc) << "channel " << c;
        EXPECT_EQ(tapped[c].frequency, plain[c].frequency) << "channel " << c;
    }
}

TEST(RecordSpectrum, StaysInvalidWithoutASpectrumOfTheChosenChannel) {
    struct Case {
        const char* what;
        z210::ComputationMethod method;
        int channel;
        bool selected;
    };
    // Each case must leave no spectrum: the sum method, no channel chosen (-1), input 7, which has
    // no logical channel, and input 3 left unchecked.
    const Case cases[] = {
        {"sum method", z210::ComputationMethod::Sum, 3, true},
        {"no channel chosen", z210::ComputationMethod::Fft, -1, true},
        {"a channel without logical channel", z210::ComputationMethod::Fft, 7, true},
        {"the chosen channel unchecked", z210::ComputationMethod::Fft, 3, false},
    };
    for (const Case& c : cases) {
        RecordOnTwoInputs record(c.method);
        // Only input 3 is changed; input 5 stays checked.
        record.selected[3] = c.selected;
        z210::SpectrumSnapshot spectrum;
        spectrum.channel = c.channel;
        spectrum.valid = true;  // left from an earlier record
        z210::RecordValues values{};
        // The outcome is not checked; only the validity flag matters here.
        record.Measure(values, &spectrum);
        EXPECT_FALSE(spectrum.valid) << c.what;
    }
}

TEST(RecordSpectrum, ADcChannelsSpectrumHasItsLevelInBinZero) {
    RecordOnTwoInputs record(z210::ComputationMethod::Fft);
    z210::SpectrumSnapshot spectrum;
    spectrum.channel = 5;
    z210::RecordValues values{};
    ASSERT_EQ(record.Measure(values, &spectrum), z210::MeasureOutcome::Done);
    ASSERT_TRUE(spectrum.valid);
    // The constant level of input 5 shows up in bin zero, scaled by the window gain just as the
    // sine is.
    EXPECT_NEAR(spectrum.magnitudes[0], kLevel * spectrum.windowGain, 1e-12);
}

}  // namespace
