/*
 * Converts between an InstrumentConfig set-up and the SCPI InstrumentState both ways, derives the
 * generator's DacPlan and the scan's distinct channel count from a state, and turns a Record into
 * stored readings in scan order. StateOf and SetupOf mirror each other: scan list to check boxes,
 * functions to parameter types, sine amplitudes scaled to a peak on the way in and back on the way
 * out.
 */
#include "scpi/commands/instrument_state.h"

#include <algorithm>

#include "adc/rules/group_state.h"
#include "scpi/parser/response_text.h"

namespace z210::scpi {

namespace {

// Any type other than AC or AC+DC, unknown ones included, becomes DC.
Function FunctionOfType(int type) {
    switch (type) {
        case kParameterAc: return Function::AcVoltage;
        case kParameterAcDc: return Function::AcDcVoltage;
        default: return Function::DcVoltage;
    }
}

// Frequency has no type of its own and is set up as AC, so a Frequency channel comes back from a
// set-up as AcVoltage.
int TypeOfFunction(Function function) {
    switch (function) {
        case Function::AcVoltage:
        case Function::Frequency: return kParameterAc;
        case Function::AcDcVoltage: return kParameterAcDc;
        case Function::DcVoltage: break;
    }
    return kParameterDc;
}

}  // namespace

InstrumentState StateOf(const InstrumentConfig& setup) {
    InstrumentState state;
    state.setup = setup;
    // Only channels below the mode's panel count are listed, in ascending order; checked boxes
    // beyond it are dropped.
    for (int k = 0; k < ActivePanelCount(setup.connectionMode); ++k)
        if (setup.checked[static_cast<size_t>(k)]) state.scan.push_back(k);
    for (size_t k = 0; k < state.functions.size(); ++k) state.functions[k] = FunctionOfType(setup.types[k]);
    const SourceUnit unit = setup.amplitudeType == AmplitudeType::Rms ? SourceUnit::Vrms : SourceUnit::Vpk;
    state.sourceUnits = {unit, unit};
    // Every generator channel starts disabled, a non-sine signal becomes constant, and the
    // amplitude is turned into a peak by the chosen unit's PeakPerUnit factor.
    for (DacChannelValues& channel : state.setup.dac) {
        if (channel.signalType != kSineSignal) channel.signalType = kConstantSignal;
        channel.enabled = false;
        channel.amplitude *= PeakPerUnit(unit);
    }
    state.setup.dacEnabled = false;
    return state;
}

InstrumentConfig SetupOf(const InstrumentState& state) {
    InstrumentConfig setup = state.setup;
    // Every box is cleared first so channels no longer scanned end up unchecked; a channel listed
    // twice just sets its box again.
    setup.checked = {};
    for (const int channel : state.scan) setup.checked[static_cast<size_t>(channel)] = true;
    setup.allChannels = GroupCheckOf(setup.checked, setup.connectionMode);
    for (size_t k = 0; k < state.functions.size(); ++k) setup.types[k] = TypeOfFunction(state.functions[k]);
    // For RMS a held peak p is written back as p / PeakPerUnit(Vrms); for any other amplitude type
    // the held peak is written as it is.
    const double perPeak = setup.amplitudeType == AmplitudeType::Rms ? 1.0 / PeakPerUnit(SourceUnit::Vrms) : 1.0;
    for (size_t c = 0; c < setup.dac.size(); ++c) {
        setup.dac[c].enabled = state.outputs[c];
        setup.dac[c].amplitude *= perPeak;
    }
    setup.dacEnabled = state.outputs[0] || state.outputs[1];
    setup.rateEntered = false;
    return setup;
}

bool DacPlan::operator==(const DacPlan& other) const {
    return outputs == other.outputs && channels == other.channels && dacRateKhz == other.dacRateKhz;
}

DacPlan DacPlanOf(const InstrumentState& state) {
    DacPlan plan;
    // With both outputs off the plan stays default, so every silent state compares equal whatever
    // its channel values or DAC rate; a channel that is off likewise keeps default values.
    if (!state.outputs[0] && !state.outputs[1]) return plan;
    plan.outputs = state.outputs;
    for (size_t c = 0; c < plan.channels.size(); ++c)
        if (state.outputs[c]) plan.channels[c] = state.setup.dac[c];
    plan.dacRateKhz = state.setup.dacRateKhz;
    return plan;
}

uint32_t ScanChannelCount(const InstrumentState& state) {
    // Counts distinct channels: scan {0, 3, 0} marks two entries and returns 2.
    std::array<bool, kChannelCount> listed{};
    for (const int channel : state.scan) listed[static_cast<size_t>(channel)] = true;
    return static_cast<uint32_t>(std::count(listed.begin(), listed.end(), true));
}

bool ChannelActive(const InstrumentState& state, int channel) {
    return channel >= 0 && channel < ActivePanelCount(state.setup.connectionMode);
}

size_t ValuesPerReading(Function function) { return function == Function::AcDcVoltage ? 2 : 1; }

std::vector<StoredReading> ReadingsOf(const Record& record, const std::vector<int>& scan,
                                      const std::array<Function, kChannelCount>& functions) {
    std::vector<StoredReading> readings;
    for (const int channel : scan) {
        // Records number channels from 1, the scan from 0.
        const Reading* found = record.Find(channel + 1);
        const Function function = functions[static_cast<size_t>(channel)];
        // A value the record does not give (no tone: no AC value and no frequency) is not a number.
        const auto value = [](const std::optional<double>& v) { return v.value_or(kNotANumberValue); };
        std::array<double, 2> values{kNotANumberValue, kNotANumberValue}, u = values;
        // A channel missing from the record keeps its NaN values but still gives ValuesPerReading
        // readings, so every scanned channel appears in the list.
        if (found) {
            switch (function) {
                case Function::DcVoltage:
                    values[0] = value(found->dcVolts);
                    u[0] = value(found->dcU);
                    break;
                case Function::AcVoltage:
                    values[0] = value(found->acVolts);
                    u[0] = value(found->acU);
                    break;
                case Function::AcDcVoltage:
                    // AC first: AC+DC with ac 1.0 and dc 0.5 on scan channel 2 gives readings 1.0
                    // then 0.5, both tagged channel 3.
                    values = {value(found->acVolts), value(found->dcVolts)};
                    u = {value(found->acU), value(found->dcU)};
                    break;
                case Function::Frequency:
                    values[0] = value(found->frequencyHz);
                    u[0] = value(found->frequencyU);
                    break;
            }
        }
        for (size_t v = 0; v < ValuesPerReading(function); ++v) {
            // Over-range replaces every value of the channel with kOverloadValue but keeps its
            // uncertainty.
            if (found && found->status == ReadingStatus::OverRange) values[v] = kOverloadValue;
            readings.push_back({values[v], channel + 1, record.stamp.utc, u[v]});
        }
    }
    return readings;
}

}  // namespace z210::scpi
