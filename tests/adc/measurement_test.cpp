// Both computation methods on signals whose values are known: exact-bin sines, DC levels, silence.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "adc/core/measurement.h"
#include "settings/measurement_kinds.h"
#include "adc/core/record_sizing.h"

namespace {

using z210::MeasureOutcome;

// Frequencies come out as cycles times kFrameFreq / N. A tone of 100 cycles in 4096 samples is
// expected at 100 * 100000 / 4096 ≈ 2441.4.
constexpr double kFrameFreq = 100000.0;

// The phase runs 2πt/n, so a lambda such as sin(k * p) completes exactly k cycles over the record
// and lands on bin k with no leakage.
std::vector<double> Signal(uint32_t n, const std::function<double(double)>& ofPhase) {
    std::vector<double> x(n);
    for (uint32_t t = 0; t < n; ++t) x[t] = ofPhase(2 * M_PI * t / n);
    return x;
}

// The run's set-up for a record of n samples: window type 6 and its derived quantities.
struct RunSetUp {
    // The window is made first; power and sum are then taken from the analyzer's window. One
    // set-up is shared by all three methods, so they measure with the same window.
    explicit RunSetUp(uint32_t n) : analyzer(n, nullptr), window(n) {
        analyzer.MakeWindow(window.data(), z210::kMeasurementWindowType);
        power = z210::WindowPower(analyzer.Window());
        sum = z210::WindowSum(analyzer.Window(), n);
    }
    // x is taken by value and a scratch spectrum of the same size is allocated per call. The stop
    // flags default to an empty set, which lets the measurement run to the end.
    MeasureOutcome Spectrum(std::vector<double> x, int type, const std::string& amplitude,
                            z210::ChannelValues& values, const z210::StopFlags& stop = {}) {
        std::vector<double> spectrum(x.size());
        return z210::MeasureBySpectrum(x.data(), window.data(), spectrum.data(), analyzer, type, power, kFrameFreq,
                                       z210::AmplitudeTypeFromText(amplitude), stop, values);
    }
    // The same from samples windowed beforehand, as the record's split hands them out.
    MeasureOutcome WindowedSpectrum(std::vector<double> x, int type, const std::string& amplitude,
                                    z210::ChannelValues& values) {
        // The samples are multiplied by the window here, and MeasureWindowedSpectrum is given no
        // window pointer. The test requires its results to equal the unwindowed path bit for bit.
        for (size_t t = 0; t < x.size(); ++t) x[t] *= window[t];
        std::vector<double> spectrum(x.size());
        return z210::MeasureWindowedSpectrum(x.data(), spectrum.data(), analyzer, type, power, kFrameFreq,
                                             z210::AmplitudeTypeFromText(amplitude), {}, values);
    }
    MeasureOutcome Sums(const std::vector<double>& x, int type, const std::string& amplitude,
                        z210::ChannelValues& values) {
        // The sum method gets the window and its sum instead of the window power and frame
        // frequency. It takes no stop flags here.
        return z210::MeasureBySums(x.data(), window.data(), static_cast<uint32_t>(x.size()), type, sum,
                                   z210::AmplitudeTypeFromText(amplitude), {}, values);
    }

    z210::TSpectrumAnalyzer analyzer;
    std::vector<double> window;
    // Both stay 0 until the constructor derives them from the window.
    double power = 0, sum = 0;
};

// One row per signal: the parameter type, the amplitude text, the expected outcome, and the
// expected dc, ac and frequency.
struct Case {
    const char* what;
    std::function<double(double)> signal;
    int type;
    const char* amplitude;
    MeasureOutcome outcome;
    double dc, ac, frequency;
};

const double kRoot2 = std::sqrt(2.0);
// This is the width of one bin of a 4096-sample record at kFrameFreq, about 24.41.
const double kBin = kFrameFreq / 4096;

// "rms" gives peak / √2, while "amp" and the text "peak" both give the peak of 2. The AC+DC case
// expects frequency 0. Silence is NoSignal for AC and AC+DC but Done with zeros for DC. Type 5
// returns Done with all three values left at 0.
TEST(Measurement, SpectrumMethodOnKnownSignals) {
    const Case cases[] = {
        {"DC", [](double) { return 0.5; }, z210::kParameterDc, "rms", MeasureOutcome::Done, 0.5, 0, 0},
        {"negative DC", [](double) { return -0.3; }, z210::kParameterDc, "rms", MeasureOutcome::Done, -0.3, 0, 0},
        {"sine rms", [](double p) { return 2 * std::sin(100 * p); }, z210::kParameterAc, "rms", MeasureOutcome::Done,
         0, 2 / kRoot2, 100 * kBin},
        {"sine amp", [](double p) { return 2 * std::sin(100 * p); }, z210::kParameterAc, "amp", MeasureOutcome::Done,
         0, 2, 100 * kBin},
        {"other amplitude text", [](double p) { return 2 * std::sin(100 * p); }, z210::kParameterAc, "peak",
         MeasureOutcome::Done, 0, 2, 100 * kBin},
        {"AC+DC", [](double p) { return 0.4 + 1.5 * std::cos(300 * p + 1); }, z210::kParameterAcDc, "rms",
         MeasureOutcome::Done, 0.4, 1.5 / kRoot2, 0},
        {"silence on AC", [](double) { return 0.0; }, z210::kParameterAc, "rms", MeasureOutcome::NoSignal, 0, 0, 0},
        {"silence on AC+DC", [](double) { return 0.0; }, z210::kParameterAcDc, "rms", MeasureOutcome::NoSignal, 0, 0,
         0},
        {"silence on DC", [](double) { return 0.0; }, z210::kParameterDc, "rms", MeasureOutcome::Done, 0, 0, 0},
        {"unknown parameter type", [](double) { return 1.0; }, 5, "rms", MeasureOutcome::Done, 0, 0, 0},
    };
    // One set-up serves every row; ChannelValues is declared inside the loop so no row sees the
    // last row's values.
    RunSetUp run(4096);
    for (const Case& c : cases) {
        z210::ChannelValues values;
        EXPECT_EQ(run.Spectrum(Signal(4096, c.signal), c.type, c.amplitude, values), c.outcome) << c.what;
        EXPECT_NEAR(values.dc, c.dc, 1e-12) << c.what;
        EXPECT_NEAR(values.ac, c.ac, 1e-12) << c.what;
        EXPECT_NEAR(values.frequency, c.frequency, 1e-9) << c.what;

        z210::ChannelValues windowed;
        EXPECT_EQ(run.WindowedSpectrum(Signal(4096, c.signal), c.type, c.amplitude, windowed), c.outcome) << c.what;
        // EXPECT_EQ, not NEAR: windowing beforehand must not change a single bit of dc, ac or
        // frequency.
        EXPECT_EQ(windowed.dc, values.dc) << c.what;
        EXPECT_EQ(windowed.ac, values.ac) << c.what;
        EXPECT_EQ(windowed.frequency, values.frequency) << c.what;
    }
}

// The sum method finds no frequency, so every row expects 0. A constant on AC+DC keeps its DC and
// reports ac 0 because the variance is zero.
TEST(Measurement, SumMethodOnKnownSignals) {
    const Case cases[] = {
        {"DC", [](double) { return 0.7; }, z210::kParameterDc, "rms", MeasureOutcome::Done, 0.7, 0, 0},
        {"DC on AC+DC: no variance", [](double) { return -0.7; }, z210::kParameterAcDc, "rms", MeasureOutcome::Done,
         -0.7, 0, 0},
        {"sine rms", [](double p) { return 3 * std::sin(40 * p); }, z210::kParameterAc, "rms", MeasureOutcome::Done, 0,
         3 / kRoot2, 0},
        {"sine amp", [](double p) { return 3 * std::sin(40 * p); }, z210::kParameterAc, "amp", MeasureOutcome::Done, 0,
         3, 0},
        {"AC+DC", [](double p) { return 0.2 + std::cos(77 * p); }, z210::kParameterAcDc, "rms", MeasureOutcome::Done,
         0.2, 1 / kRoot2, 0},
        {"unknown parameter type", [](double) { return 1.0; }, 3, "rms", MeasureOutcome::Done, 0, 0, 0},
    };
    RunSetUp run(4096);
    for (const Case& c : cases) {
        z210::ChannelValues values;
        EXPECT_EQ(run.Sums(Signal(4096, c.signal), c.type, c.amplitude, values), c.outcome) << c.what;
        EXPECT_NEAR(values.dc, c.dc, 1e-12) << c.what;
        EXPECT_NEAR(values.ac, c.ac, 1e-7) << c.what;  // the root of a variance that cancels to rounding
        EXPECT_EQ(values.frequency, 0.0) << c.what;
    }
}

TEST(Measurement, ShortRecordsAndEmptyWindowsGiveNoValueButNoNumberThatIsNot) {
    RunSetUp tiny(8);  // N/2 <= H: no peak can be found
    z210::ChannelValues values;
    EXPECT_EQ(tiny.Spectrum(Signal(8, [](double p) { return std::sin(p); }), z210::kParameterAc, "rms", values),
              MeasureOutcome::NoSignal);
    // The same values object is reused, so this check rests only on the DC the second call writes.
    RunSetUp single(1);  // N/2 <= D - 1: the DC sum stops at the bins that exist
    EXPECT_EQ(single.Spectrum({0.25}, z210::kParameterDc, "rms", values), MeasureOutcome::Done);
    EXPECT_TRUE(std::isfinite(values.dc));

    z210::ChannelValues sums;
    // Null buffers with zero samples and a zero window sum are accepted; the result is Done with
    // dc and ac both exactly 0.0.
    EXPECT_EQ(z210::MeasureBySums(nullptr, nullptr, 0, z210::kParameterAcDc, 0.0, z210::AmplitudeType::Rms, {}, sums),
              MeasureOutcome::Done);
    EXPECT_EQ(sums.dc, 0.0);
    EXPECT_EQ(sums.ac, 0.0);
}

TEST(Measurement, StopsBetweenSteps) {
    RunSetUp run(1024);
    // Only aborted is raised, which is enough to return Stopped.
    const std::atomic<bool> terminated{false}, aborted{true};
    z210::ChannelValues values;
    // The spectrum method stops before writing either value, so both stay 0.
    EXPECT_EQ(run.Spectrum(Signal(1024, [](double p) { return std::sin(20 * p); }), z210::kParameterAcDc, "rms",
                           values, {&terminated, &aborted}),
              MeasureOutcome::Stopped);
    EXPECT_EQ(values.ac, 0.0);
    EXPECT_EQ(values.dc, 0.0);
    const std::vector<double> x(1024, 0.5);
    EXPECT_EQ(z210::MeasureBySums(x.data(), run.window.data(), 1024, z210::kParameterAcDc, run.sum,
                                  z210::AmplitudeType::Rms, {&terminated, &aborted}, values),
              MeasureOutcome::Stopped);
    EXPECT_NEAR(values.dc, 0.5, 1e-12);  // DC comes first, the AC after the stop check
    EXPECT_EQ(values.ac, 0.0);
}

// FFT sizing doubles a power of two from 1 until the record lasts the time or the word cap is
// reached. 0.75 s at 100000 needs 75000 samples; 65536 falls short, so N = 131072. The sum method
// takes the frames as they stand: 0.75 × 100000 = 75000, times 3 channels = 225000 words. 100 s at
// 62500 with 32 channels stops at 131072 × 32 = 4194304. A time of 0 gives N = 1. Zero channels
// give 0 and 0.
TEST(RecordSizing, FollowsTheMethodTheTimeAndTheWordCap) {
    struct SizeCase {
        const char* method;
        double time, frameFreq;
        uint32_t channels;
        const char* usedMethod;
        uint32_t n, words;
    };
    const SizeCase cases[] = {
        {"fft", 0.75, 100000, 1, "fft", 131072, 131072},     // 65536 samples would last 0.655 s
        {"sum", 0.75, 100000, 3, "sum", 75000, 225000},
        {"fft", 100, 62500, 32, "fft", 131072, 4194304},     // the cap 4194304 stops the doubling
        {"fft", 100, 100000, 3, "fft", 2097152, 6291456},    // cap 4194303, tested before each doubling
        {"fft", 0, 100000, 4, "fft", 1, 4},
        {"average", 0.05, 100000, 2, "sum", 5000, 10000},    // any other text is "sum"
        {"sum", 0.000001, 100000, 3, "sum", 0, 0},           // less than one frame
        {"sum", 1e9, 1e6, 32, "sum", 134217727, 4294967264}, // held inside the 32-bit word count
        {"fft", 1, 100000, 0, "fft", 0, 0},
        {"sum", 1, 100000, 0, "sum", 0, 0},
    };
    for (const SizeCase& c : cases) {
        const z210::RecordSize size =
            z210::SizeRecord(z210::ComputationMethodFromText(c.method), c.time, c.frameFreq, c.channels);
        // The failure message carries the method text and time to identify the row.
        EXPECT_EQ(size.method, z210::ComputationMethodFromText(c.usedMethod)) << c.method << " " << c.time;
        EXPECT_EQ(size.samplesPerChannel, c.n) << c.method << " " << c.time;
        EXPECT_EQ(size.recordWords, c.words) << c.method << " " << c.time;
    }
}

}  // namespace
