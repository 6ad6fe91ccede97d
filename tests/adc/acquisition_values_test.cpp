// Whole runs on a noise-free simulated board with known inputs: DC levels, sines on exact and
// off-bin frequencies, DC plus sine, differential pairs; both methods, RMS and amplitude.
#include <cmath>

#include "acquisition_fixture.h"

namespace z210test {
namespace {

using z210::AmplitudeType;
using z210::ComputationMethod;
using Kind = z210sim::SignalTerm::Kind;

// The stated accuracy of a noise-free bench.
constexpr double kDcTolerance = 10e-6;     // volts
// The tolerance scales with the expected AC value after the RMS-or-amplitude scaling. For input 2
// read as amplitude, the expected value is 1.5 V, so the band is 1.5e-4 V.
constexpr double kAcRelative = 1e-4;       // of the expected value
constexpr double kFrequencyRelative = 1e-5;

// The spectrum method's record at 10 kHz and 0.75 s: 8192 samples, bins of 10000 / 8192 Hz.
constexpr double kBinHz = kFrameFreq / 8192;
// 300 × 10000 / 8192 = 366.2109375 Hz lands exactly on bin 300. The other sines (1234.567, 777.7,
// 2000.4, 555.5 Hz) fall between bins.
constexpr double kExactBinHz = 300 * kBinHz;

// The expected tables read a Sine source's offset as its DC level and its amplitude divided by √2
// as its RMS.
z210sim::InputSource Dc(double volts) { return {{{Kind::Constant, volts, 0, 0, 0}}}; }
z210sim::InputSource Sine(double offset, double amplitude, double hz, double phaseDeg) {
    return {{{Kind::Constant, offset, 0, 0, 0}, {Kind::Sine, amplitude, hz, phaseDeg, 0}}};
}

// The default board (with its factory calibration errors), its inputs replaced by clean signals.
z210sim::DeviceModel CleanBoard() {
    z210sim::DeviceModel board = z210sim::DefaultBoard(1);
    // Dropping the default board's sources leaves only the inputs assigned below carrying signals.
    board.inputs = {};
    board.inputs[0] = Dc(1.2345);
    board.inputs[1] = Dc(-0.4321);
    board.inputs[2] = Sine(0, 1.5, kExactBinHz, 30);
    board.inputs[3] = Sine(0, 0.8, 1234.567, 0);
    board.inputs[4] = Sine(0.3, 0.5, 777.7, 45);
    board.inputs[5] = Sine(-2.5, 2.0, 2000.4, 10);
    // Differential pairs 6 - 22 and 7 - 23.
    board.inputs[6] = Dc(1.0);
    // Input 6 minus input 22 is 1.0 − (−0.25) = 1.25 V, the DC that kDifferential expects.
    board.inputs[22] = Dc(-0.25);
    // The 0.1 V offset cancels against input 23's 0.1 V, so the pair is a pure sine of RMS 0.9 /
    // √2 ≈ 0.636 V.
    board.inputs[7] = Sine(0.1, 0.9, 555.5, 0);
    board.inputs[23] = Dc(0.1);
    return board;
}

// dc and acRms are in volts, with acRms always given as RMS. ExpectValues multiplies it by √2 when
// the run asks for amplitude.
struct Expected {
    Channel channel;
    double dc, acRms, frequency;  // frequency: spectrum method, AC only
};

// Only the AC rows carry a frequency. The AC+DC rows expect 0 even under the spectrum method.
const Expected kCommonGround[] = {
    {{0, z210::kParameterDc, 0}, 1.2345, 0, 0},
    {{1, z210::kParameterDc, 3}, -0.4321, 0, 0},
    {{2, z210::kParameterAc, 2}, 0, 1.5 / std::sqrt(2.0), kExactBinHz},
    {{3, z210::kParameterAc, 3}, 0, 0.8 / std::sqrt(2.0), 1234.567},
    {{4, z210::kParameterAcDc, 3}, 0.3, 0.5 / std::sqrt(2.0), 0},
    {{5, z210::kParameterAcDc, 1}, -2.5, 2.0 / std::sqrt(2.0), 0},
};

// Values are looked up by physical input, so these rows are checked at inputs 6 and 7, not at 22
// or 23.
const Expected kDifferential[] = {
    {{6, z210::kParameterDc, 2, 1}, 1.25, 0, 0},
    {{7, z210::kParameterAc, 3, 1}, 0, 0.9 / std::sqrt(2.0), 555.5},
};

class AcquisitionValues : public AcquisitionBench {
protected:
    void SetUp() override { Install(CleanBoard()); }

    template <size_t Count>
    z210::AcquisitionSetup SetupOf(const Expected (&table)[Count], ComputationMethod method, AmplitudeType type) {
        std::vector<Channel> channels;
        for (const Expected& e : table) channels.push_back(e.channel);
        z210::AcquisitionSetup setup = MakeSetup(channels, method, 0.75);
        setup.amplitudeType = type;
        setup.adcCoefs = FactoryPairs();
        return setup;
    }

    template <size_t Count>
    void ExpectValues(const Expected (&table)[Count], ComputationMethod method, AmplitudeType type,
                      const z210::RecordValues& values, const std::string& what) {
        // In Amplitude mode the expected peak is RMS × √2, e.g. 0.8 / √2 RMS becomes 0.8.
        const double scale = type == AmplitudeType::Rms ? 1.0 : std::sqrt(2.0);
        for (const Expected& e : table) {
            const z210::ChannelValues& v = values[e.channel.physical];
            const std::string row = what + " input " + std::to_string(e.channel.physical);
            EXPECT_NEAR(v.dc, e.dc, kDcTolerance) << row;
            EXPECT_NEAR(v.ac, e.acRms * scale, e.acRms * scale * kAcRelative) << row;
            // A frequency is expected only from the spectrum method; the sum method must report
            // exactly 0.
            const double frequency = method == ComputationMethod::Fft ? e.frequency : 0.0;
            EXPECT_NEAR(v.frequency, frequency, frequency * kFrequencyRelative) << row;
        }
    }

    template <size_t Count>
    void RunAndCheck(const Expected (&table)[Count], const char* name) {
        // Each of the four method and type pairs is a separate run of two records, and every
        // record is checked.
        for (const ComputationMethod method : {ComputationMethod::Sum, ComputationMethod::Fft}) {
            for (const AmplitudeType type : {AmplitudeType::Rms, AmplitudeType::Amplitude}) {
                const std::string what = std::string(name) + (method == ComputationMethod::Fft ? " fft" : " sum") +
                                         (type == AmplitudeType::Rms ? " rms" : " amp");
                const RecordingView view = Run(SetupOf(table, method, type), 2);
                // The streamed message is evaluated only when the assertion fails, so front() is
                // reached only with a non-empty list.
                ASSERT_TRUE(view.errors.empty()) << what << ": " << view.errors.front();
                ASSERT_EQ(view.records.size(), 2u) << what;
                for (const z210::RecordValues& record : view.records) ExpectValues(table, method, type, record, what);
                ExpectStreamsDisabledAndStopped(what);
            }
        }
    }
};

TEST_F(AcquisitionValues, CommonGroundInputsReadTheirLevelsAndSinesByBothMethods) {
    RunAndCheck(kCommonGround, "common ground");
}

TEST_F(AcquisitionValues, DifferentialPairsReadTheDifferenceOfTheirInputs) {
    RunAndCheck(kDifferential, "differential");
}

TEST_F(AcquisitionValues, TheRecordIsSizedByTheMethodAndTheRatesReadBack) {
    const RecordingView sum = Run(SetupOf(kCommonGround, ComputationMethod::Sum, AmplitudeType::Rms));
    ASSERT_EQ(sum.adcShapes.size(), 1u);
    EXPECT_EQ(sum.adcShapes[0].rates.frameFreq, kFrameFreq);
    EXPECT_EQ(sum.adcShapes[0].rates.adcFreq, kAdcFreq);
    EXPECT_EQ(sum.adcShapes[0].lChannelCount, 6u);
    // 10000 Hz × 0.75 s = 7500 samples per channel. Six logical channels make 45000 words,
    // received in blocks of 6000 words, which is 1000 samples of each channel.
    EXPECT_EQ(sum.adcShapes[0].samplesPerChannel, 7500u);
    EXPECT_EQ(sum.adcShapes[0].recordWords, 45000u);
    EXPECT_EQ(sum.adcShapes[0].recvBlockWords, 6000u);
    const RecordingView fft = Run(SetupOf(kCommonGround, ComputationMethod::Fft, AmplitudeType::Rms));
    ASSERT_EQ(fft.adcShapes.size(), 1u);
    // The spectrum method sizes the record at 8192 samples rather than 7500, giving 8192 × 6 =
    // 49152 words.
    EXPECT_EQ(fft.adcShapes[0].samplesPerChannel, 8192u);
    EXPECT_EQ(fft.adcShapes[0].recordWords, 8192u * 6);
}

TEST_F(AcquisitionValues, ValuesAreRightOnlyBecauseTheGivenPairsReachTheDevice) {
    // The board converts with its factory errors; the run hands over the pairs it was given.
    z210::AcquisitionSetup setup = SetupOf(kCommonGround, ComputationMethod::Sum, AmplitudeType::Rms);
    const RecordingView calibrated = Run(setup);
    ASSERT_EQ(calibrated.records.size(), 1u);
    EXPECT_NEAR(calibrated.records[0][0].dc, 1.2345, kDcTolerance);

    // Giving every channel the pair 0.0 and 1.0 leaves the board's factory errors in the
    // conversion. Input 0 must then miss 1.2345 V by more than 1 mV.
    setup.adcCoefs.fill({0.0, 1.0});
    const RecordingView uncalibrated = Run(setup);
    ASSERT_EQ(uncalibrated.records.size(), 1u);
    EXPECT_GT(std::fabs(uncalibrated.records[0][0].dc - 1.2345), 1e-3);
}

TEST_F(AcquisitionValues, OnlySelectedChannelsWithALogicalChannelAreMeasured) {
    z210::AcquisitionSetup setup = SetupOf(kDifferential, ComputationMethod::Fft, AmplitudeType::Rms);
    for (const auto& entry : setup.channelTable) selected_[entry.physical] = true;
    // Input 20 is checked in differential mode, where it gets no logical channel.
    setup.parType[20] = z210::kParameterDc;
    selected_[20] = true;
    // Input 6 is deselected once the first record is shown: the second does not measure it.
    const RecordingView view = RunSelected(setup, 2, [this](size_t shown) {
        // Deselecting after the first record is shown changes only what the second record
        // measures.
        if (shown == 1) selected_[6] = false;
    });
    ASSERT_TRUE(view.errors.empty());
    ASSERT_EQ(view.records.size(), 2u);
    EXPECT_NEAR(view.records[0][6].dc, 1.25, kDcTolerance);
    // Exactly 0.0, not near: a deselected input is not measured at all.
    EXPECT_EQ(view.records[1][6].dc, 0.0);
    for (const auto& record : view.records) {
        EXPECT_NEAR(record[7].frequency, 555.5, 555.5 * kFrequencyRelative);
        for (size_t i = 0; i < z210::kAdcChannelCount; ++i) {
            if (i == 6 || i == 7) continue;
            // Every other input, including 20 and the pairs' negative halves 22 and 23, must
            // report exactly zero in all three values.
            EXPECT_EQ(record[i].dc + record[i].ac + record[i].frequency, 0.0) << i;
        }
    }
}

}  // namespace
}  // namespace z210test
