// What a record says about each channel's reading besides its values: an input beyond its range
// (samples at the full-scale code, of either sign), and, for a program that asks for it, an input
// without signal that leaves the run going.
#include <cmath>

#include "acquisition_fixture.h"
#include "adc/core/measurement.h"

namespace z210test {
namespace {

using z210::ComputationMethod;
using Kind = z210sim::SignalTerm::Kind;

// Dc gives a single constant term; Sine adds a sine of the given peak amplitude and frequency to a
// constant offset, leaving the other term fields at 0.
z210sim::InputSource Dc(double volts) { return {{{Kind::Constant, volts, 0, 0, 0}}}; }
z210sim::InputSource Sine(double offset, double amplitude, double hz) {
    return {{{Kind::Constant, offset, 0, 0, 0}, {Kind::Sine, amplitude, hz, 0, 0}}};
}

struct OverRangeRow {
    const char* what;
    z210sim::InputSource input;
    uint32_t range;  // 0..5: 10, 5, 2, 1, 0.5, 0.2 V
    bool overRange;
};

// Each row drives the board input of its own index, measured as AC+DC on its range. Reaching full
// scale counts as over range, so exactly 10 V on the 10 V range is flagged. The 0.5 V range rows
// differ in peak: 0.5 + 0.3 = 0.8 V passes 0.5 V on the positive side only, while 0.45 + 0.045 =
// 0.495 V stays below it.
const OverRangeRow kOverRange[] = {
    {"12 V on the 10 V range", Dc(12.0), 0, true},
    {"-12 V on the 10 V range", Dc(-12.0), 0, true},
    {"0.5 V and a 0.3 V sine on the 0.5 V range", Sine(0.5, 0.3, 700.0), 4, true},
    {"a sine of 0.25 V peak on the 0.2 V range, both signs clipped", Sine(0.0, 0.25, 300.0), 5, true},
    {"10 V on the 10 V range: at full scale", Dc(10.0), 0, true},
    {"9.99 V on the 10 V range", Dc(9.99), 0, false},
    {"0.45 V and a 0.045 V sine on the 0.5 V range", Sine(0.45, 0.045, 700.0), 4, false},
    {"-0.19 V on the 0.2 V range", Dc(-0.19), 5, false},
};

class AcquisitionReading : public AcquisitionBench {};

TEST_F(AcquisitionReading, SamplesAtTheFullScaleCodeMarkTheReadingOverRangeAndItsValuesStay) {
    z210sim::DeviceModel board = z210sim::DefaultBoard(1);
    board.inputs = {};
    std::vector<Channel> channels;
    // Channels are pushed in row order, so physical channel k is logical channel k and record[k]
    // belongs to row k.
    for (uint32_t k = 0; k < std::size(kOverRange); ++k) {
        board.inputs[k] = kOverRange[k].input;
        channels.push_back({k, z210::kParameterAcDc, kOverRange[k].range});
    }
    Install(board);
    // The flag must come out the same with both computation methods.
    for (const ComputationMethod method : {ComputationMethod::Sum, ComputationMethod::Fft}) {
        z210::AcquisitionSetup setup = MakeSetup(channels, method, 0.2);
        setup.adcCoefs = FactoryPairs();
        const RecordingView view = Run(setup, 2);
        ASSERT_EQ(view.errors, std::vector<std::string>{}) << static_cast<int>(method);
        ASSERT_EQ(view.records.size(), 2u);
        for (const z210::RecordValues& record : view.records) {
            for (size_t k = 0; k < std::size(kOverRange); ++k) {
                const OverRangeRow& row = kOverRange[k];
                EXPECT_EQ(record[k].overRange, row.overRange) << row.what << ", method " << static_cast<int>(method);
                EXPECT_FALSE(record[k].noSignal) << row.what;
            }
            // The clipped value is still measured: the range's full scale.
            EXPECT_NEAR(record[0].dc, 10.0, 1e-3) << static_cast<int>(method);
            // -12 V clips at the negative full scale and reads -10 V.
            EXPECT_NEAR(record[1].dc, -10.0, 1e-3) << static_cast<int>(method);
        }
    }
}

TEST_F(AcquisitionReading, AnInputWithoutSignalEndsTheWindowsRunButOnlyMarksTheReadingWhenAsked) {
    z210sim::DeviceModel board = z210sim::DefaultBoard(1);
    board.inputs = {};
    board.inputs[0] = Dc(0.0);                   // dead
    board.inputs[1] = Sine(0.2, 0.5, 610.3515625);  // live
    board.inputs[2] = Dc(0.0);                   // dead, AC+DC
    board.inputs[3] = Dc(0.75);                  // DC: no AC wanted
    Install(board);
    const std::vector<Channel> channels{{0, z210::kParameterAc, 2}, {1, z210::kParameterAc, 2},
                                        {2, z210::kParameterAcDc, 2}, {3, z210::kParameterDc, 2}};
    // With endsRun the dead inputs stop the run with a single kNoSignalText and nothing shown;
    // without it, both records come through and only the dead channels carry the mark.
    for (const bool endsRun : {true, false}) {
        z210::AcquisitionSetup setup = MakeSetup(channels, ComputationMethod::Fft, 0.2);
        setup.adcCoefs = FactoryPairs();
        setup.noSignalEndsRun = endsRun;
        const RecordingView view = Run(setup, 2);
        if (endsRun) {
            EXPECT_EQ(view.errors, std::vector<std::string>{z210::kNoSignalText});
            EXPECT_TRUE(view.records.empty());
            // The run ended before any record, so there is nothing further to check.
            continue;
        }
        EXPECT_EQ(view.errors, std::vector<std::string>{});
        ASSERT_EQ(view.records.size(), 2u);
        for (const z210::RecordValues& record : view.records) {
            EXPECT_TRUE(record[0].noSignal);
            EXPECT_EQ(record[0].ac, 0.0);
            EXPECT_FALSE(record[1].noSignal);
            // A sine of 0.5 V peak has an RMS of 0.5 / sqrt(2), about 0.354 V; the 0.2 V offset is
            // not part of the AC value.
            EXPECT_NEAR(record[1].ac, 0.5 / std::sqrt(2.0), 0.5e-3);
            EXPECT_TRUE(record[2].noSignal);
            EXPECT_EQ(record[2].dc, 0.0) << "no value of a channel without signal";
            EXPECT_FALSE(record[3].noSignal);
            // A DC-only channel asks for no AC, so its steady 0.75 V is not taken as missing
            // signal.
            EXPECT_NEAR(record[3].dc, 0.75, 1e-4);
        }
    }
}

}  // namespace
}  // namespace z210test
