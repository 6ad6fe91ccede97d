// SOURce{1|2} and OUTPut{1|2}: the generator's two channels as its panels hold them (volts to
// 1 mV, kilohertz to 1 Hz; a sine amplitude to 1 mV in its SOURce{n}:VOLTage:UNIT); a value the
// panel would change on Enter is -222. A change to a channel that plays reaches the generator
// before the command is done.
#include <algorithm>
#include <array>
#include <cmath>

#include "scpi/commands/command_handlers.h"
#include "scpi/commands/reset_state.h"
#include "instrument/dac_limits.h"
#include "scpi/parser/parameter_values.h"
#include "scpi/parser/response_text.h"
#include "dac/core/voltage_text.h"

namespace z210::scpi {

namespace {

constexpr NumericRule kLevelRule{Unit::Volt, -kDacVoltLimit, kDacVoltLimit, kResetSourceLevelVolts, false};
constexpr NumericRule kFrequencyRule{Unit::Hertz, 0.0, kSineFrequencyMaxKHz * 1e3, kResetSourceFrequencyHz, false};

// The panel value a command sets.
DacValue ValueOf(const DacChannelValues& panel, CommandId id) {
    switch (id) {
        case CommandId::SourceVoltage: return panel.signalType == kSineSignal ? DacValue::Amplitude : DacValue::Level;
        case CommandId::SourceOffset: return DacValue::Offset;
        default: break;
    }
    return DacValue::FrequencyKhz;
}

// The channel as the generator panel holds it: the sine amplitude as its RMS value, the panel's
// limits are on it.
DacChannelValues PanelView(const DacChannelValues& channel) {
    DacChannelValues panel = channel;
    panel.amplitude = channel.amplitude / PeakPerUnit(SourceUnit::Vrms);
    return panel;
}

// The value the query answers; a sine amplitude in the channel's unit.
double Shown(const DacChannelValues& channel, SourceUnit unit, CommandId id) {
    switch (ValueOf(channel, id)) {
        case DacValue::Amplitude: return channel.amplitude / PeakPerUnit(unit);
        case DacValue::Level: return channel.constLevel;
        case DacValue::Offset: return channel.offset;
        case DacValue::FrequencyKhz: break;
    }
    return channel.frequencyKhz * 1e3;
}

// The channel with the value entered (in the command's unit, to 1 mV or 1 Hz of it), or nothing
// when Enter in the panel would change it.
std::optional<DacChannelValues> Entered(const DacChannelValues& channel, SourceUnit unit, CommandId id, double value) {
    const DacValue which = ValueOf(channel, id);
    const double peak = which == DacValue::Amplitude ? PanelValue(value) * PeakPerUnit(unit) : channel.amplitude;
    double entered = value;
    if (which == DacValue::Amplitude) entered = peak / PeakPerUnit(SourceUnit::Vrms);
    if (which == DacValue::FrequencyKhz) entered = value / 1e3;
    std::optional<DacChannelValues> panel = EnterDacValue(PanelView(channel), which, entered);
    if (panel) panel->amplitude = peak;
    return panel;
}

// The limits of a value: the level's, a sine amplitude's in the channel's unit (above the
// alternating limit only up to the RMS limit), and the frequency's.
NumericRule RuleOf(const DacChannelValues& channel, SourceUnit unit, CommandId id) {
    switch (ValueOf(channel, id)) {
        case DacValue::FrequencyKhz: return kFrequencyRule;
        case DacValue::Amplitude: {
            const double rmsLimit = channel.frequencyKhz > kAlternatingFromKHz ? kRmsVoltLimit : kDacVoltLimit;
            return {Unit::Volt, 0.0, rmsLimit * PeakPerUnit(SourceUnit::Vrms) / PeakPerUnit(unit), kResetSourceLevelVolts,
                    false};
        }
        case DacValue::Level:
        case DacValue::Offset: break;
    }
    return kLevelRule;
}

// MIN, MAX and DEF by the rule; a number in the rule's unit whatever its value: the panel's rules
// judge it.
std::variant<double, Error> EnteredValue(const Parameter& parameter, const NumericRule& rule) {
    if (parameter.kind == DataKind::Character) return NumericValue(parameter, rule);
    NumericRule unbounded = rule;
    unbounded.min = -HUGE_VAL;
    unbounded.max = HUGE_VAL;
    return NumericValue(parameter, unbounded);
}

// After a change: the generator hears of it when it plays something new.
UnitResult Applied(const CommandCall& call) {
    if (const std::optional<uint64_t> job = call.instrument.ApplyOutputs(call.session))
        return UnitResult::Await(WaitKind::Answer, *job);
    return UnitResult::Done();
}

UnitResult Value(const CommandCall& call, DacChannelValues& panel, SourceUnit unit) {
    const CommandId id = call.header.entry->id;
    const NumericRule rule = RuleOf(panel, unit, id);
    if (call.query) {
        if (std::optional<Error> error = CheckArity(call, 0, 1)) return UnitResult::Fail(*error);
        if (call.parameters.empty()) return UnitResult::Answer(Nr3(Shown(panel, unit, id)));
        if (call.parameters[0].kind != DataKind::Character) return UnitResult::Fail(kDataTypeError);
        const std::variant<double, Error> limit = NumericValue(call.parameters[0], rule);
        if (const Error* error = std::get_if<Error>(&limit)) return UnitResult::Fail(*error);
        return UnitResult::Answer(Nr3(std::get<double>(limit)));
    }
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
    const std::variant<double, Error> value = EnteredValue(call.parameters[0], rule);
    if (const Error* error = std::get_if<Error>(&value)) return UnitResult::Fail(*error);
    const std::optional<DacChannelValues> entered = Entered(panel, unit, id, std::get<double>(value));
    if (!entered) return UnitResult::Fail(kDataOutOfRange, "the generator panel's limits");
    if (std::optional<Error> error = SettingBlocked(call.instrument)) return UnitResult::Fail(*error);
    panel = *entered;
    return Applied(call);
}

// The generator channel of the header's number.
size_t ChannelOf(const CommandCall& call) { return call.header.number - 1; }

DacChannelValues& PanelOf(const CommandCall& call) { return call.instrument.State().setup.dac[ChannelOf(call)]; }

UnitResult SourceFunction(const CommandCall& call) {
    DacChannelValues& panel = PanelOf(call);
    if (call.query) {
        if (std::optional<Error> error = CheckArity(call, 0, 0)) return UnitResult::Fail(*error);
        return UnitResult::Answer(panel.signalType == kSineSignal ? "SIN" : "DC");
    }
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
    const std::variant<int, Error> choice = ChoiceValue(call.parameters[0], {"DC", "SINusoid"});
    if (const Error* error = std::get_if<Error>(&choice)) return UnitResult::Fail(*error);
    if (std::optional<Error> error = SettingBlocked(call.instrument)) return UnitResult::Fail(*error);
    panel.signalType = std::get<int>(choice) == 0 ? kConstantSignal : kSineSignal;
    return Applied(call);
}

UnitResult SourceValue(const CommandCall& call) {
    return Value(call, PanelOf(call), call.instrument.State().sourceUnits[ChannelOf(call)]);
}

// SOURce{n}:VOLTage:UNIT VPP|VRMS|VPK: how the sine amplitude is written; what plays stays.
UnitResult SourceUnitSetting(const CommandCall& call) {
    constexpr std::array<SourceUnit, 3> kUnits{SourceUnit::Vpp, SourceUnit::Vrms, SourceUnit::Vpk};
    constexpr std::array<const char*, 3> kShown{"VPP", "VRMS", "VPK"};
    SourceUnit& unit = call.instrument.State().sourceUnits[ChannelOf(call)];
    if (call.query) {
        if (std::optional<Error> error = CheckArity(call, 0, 0)) return UnitResult::Fail(*error);
        return UnitResult::Answer(kShown[static_cast<size_t>(std::find(kUnits.begin(), kUnits.end(), unit) - kUnits.begin())]);
    }
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
    const std::variant<int, Error> choice = ChoiceValue(call.parameters[0], {"VPP", "VRMS", "VPK"});
    if (const Error* error = std::get_if<Error>(&choice)) return UnitResult::Fail(*error);
    unit = kUnits[static_cast<size_t>(std::get<int>(choice))];
    return UnitResult::Done();
}

UnitResult SourceRate(const CommandCall& call) { return UnitResult::Answer(Nr3(call.instrument.DacRate())); }

UnitResult OutputState(const CommandCall& call) {
    Instrument& instrument = call.instrument;
    bool& output = instrument.State().outputs[ChannelOf(call)];
    if (call.query) {
        if (std::optional<Error> error = CheckArity(call, 0, 0)) return UnitResult::Fail(*error);
        return UnitResult::Answer(output ? "1" : "0");
    }
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
    const std::variant<bool, Error> on = BooleanValue(call.parameters[0]);
    if (const Error* error = std::get_if<Error>(&on)) return UnitResult::Fail(*error);
    if (std::optional<Error> error = SettingBlocked(instrument)) return UnitResult::Fail(*error);
    if (std::get<bool>(on) && !instrument.Identity().hasDac) return UnitResult::Fail(kHardwareMissing, "no DAC outputs");
    output = std::get<bool>(on);
    return Applied(call);
}

constexpr TreeEntry kRows[] = {
    {"SOURce#:FUNCtion[:SHAPe]", CommandId::SourceFunction, true, true, SourceFunction, ReportJobError},
    {"SOURce#:VOLTage[:LEVel][:IMMediate][:AMPLitude]", CommandId::SourceVoltage, true, true, SourceValue, ReportJobError},
    {"SOURce#:VOLTage[:LEVel][:IMMediate]:OFFSet", CommandId::SourceOffset, true, true, SourceValue, ReportJobError},
    {"SOURce#:VOLTage:UNIT", CommandId::SourceVoltageUnit, true, true, SourceUnitSetting},
    {"SOURce#:FREQuency[:CW]", CommandId::SourceFrequency, true, true, SourceValue, ReportJobError},
    {"SOURce#:RATE", CommandId::SourceRate, false, true, WithoutParameters<SourceRate>},
    {"OUTPut#[:STATe]", CommandId::OutputState, true, true, OutputState, ReportJobError},
};

}  // namespace

std::span<const TreeEntry> SourceRows() { return kRows; }

}  // namespace z210::scpi
