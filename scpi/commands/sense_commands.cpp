// [SENSe:] VOLTage:RANGe[:AUTO], VOLTage:MODE, SAMPle:RATE, AVERage:COUNt, APERture, VOLTage:METHod and
// VOLTage:AC:TYPE.
#include <algorithm>
#include <cmath>

#include "adc/rules/adc_divider.h"
#include "decimal_text.h"
#include "instrument/record_time.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/parameter_values.h"
#include "scpi/commands/range_value.h"
#include "scpi/commands/reset_state.h"
#include "scpi/parser/response_text.h"

namespace z210::scpi {

namespace {

// Sample rate in hertz, from 1 kHz up to kMaxRequestedKhz; MIN, MAX and DEF queries answer these
// bounds and the reset rate.
constexpr NumericRule kSampleRateRule{Unit::Hertz, 1e3, kMaxRequestedKhz * 1e3, kResetSampleRateHz, false};
// A unitless averaging count from 1 to Z210_AVERAGING_MAX, with the reset count as DEF.
constexpr NumericRule kAverageRule{Unit::None, 1, Z210_AVERAGING_MAX, kResetAveraging, false, true};
// Aperture from 1 ms to 10 s, with the reset aperture as DEF.
constexpr NumericRule kApertureRule{Unit::Second, 1e-3, 10.0, kResetApertureSeconds, false};

// A query's optional MIN|MAX|DEF: the rule's value; nothing without a parameter.
std::variant<std::optional<double>, Error> QueryLimit(const CommandCall& call, const NumericRule& rule) {
    // A query takes no parameter or one.
    if (std::optional<Error> error = CheckArity(call, 0, 1)) return *error;
    if (call.parameters.empty()) return std::optional<double>{};
    // Only character data (MIN, MAX or DEF) is allowed; a number as the query's parameter is a
    // data type error.
    if (call.parameters[0].kind != DataKind::Character) return Error{kDataTypeError, {}};
    const std::variant<double, Error> value = NumericValue(call.parameters[0], rule);
    if (const Error* error = std::get_if<Error>(&value)) return *error;
    return std::optional<double>{std::get<double>(value)};
}

// The one parameter of a set command by the rule, or why not; a running measurement blocks it.
std::variant<double, Error> SetValue(const CommandCall& call, const NumericRule& rule) {
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return *error;
    // The value is parsed before SettingBlocked is checked, so a malformed parameter reports its
    // own error even while a measurement runs.
    const std::variant<double, Error> value = NumericValue(call.parameters[0], rule);
    if (std::holds_alternative<Error>(value)) return value;
    if (std::optional<Error> error = SettingBlocked(call.instrument)) return *error;
    return value;
}

// The one choice of a set command, or why not; a running measurement blocks it.
std::variant<int, Error> SetChoice(const CommandCall& call, std::initializer_list<std::string_view> forms) {
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return *error;
    // As in SetValue, the choice is judged before the running measurement is.
    const std::variant<int, Error> value = ChoiceValue(call.parameters[0], forms);
    if (std::holds_alternative<Error>(value)) return value;
    if (std::optional<Error> error = SettingBlocked(call.instrument)) return *error;
    return value;
}

// How a numeric query answers: NR1 rounds to an integer, for counts.
enum class Shown { Nr3, Nr1 };

// A value every setting takes.
std::optional<Error> AnyValue(double) { return std::nullopt; }

// A numeric setting: the query (with MIN|MAX|DEF) answers `shown`, the set command stores a value
// `refused` has nothing against.
template <class Store, class Refused = decltype(&AnyValue)>
UnitResult NumericSetting(const CommandCall& call, const NumericRule& rule, double shown, Shown form, Store store,
                          Refused refused = &AnyValue) {
    if (call.query) {
        const std::variant<std::optional<double>, Error> limit = QueryLimit(call, rule);
        if (const Error* error = std::get_if<Error>(&limit)) return UnitResult::Fail(*error);
        // Without MIN, MAX or DEF the query answers `shown`, the caller's current value.
        const double value = std::get<std::optional<double>>(limit).value_or(shown);
        // NR1 rounds with llround: an averaging count of 4 answers "4".
        return UnitResult::Answer(form == Shown::Nr1 ? Nr1(std::llround(value)) : Nr3(value));
    }
    const std::variant<double, Error> value = SetValue(call, rule);
    if (const Error* error = std::get_if<Error>(&value)) return UnitResult::Fail(*error);
    // `refused` sees only values that passed the rule and the blocking check.
    if (std::optional<Error> error = refused(std::get<double>(value))) return UnitResult::Fail(std::move(*error));
    // Only an accepted value reaches store and MarkStale; a refused or blocked one leaves the
    // state untouched.
    store(std::get<double>(value));
    call.instrument.MarkStale();
    return UnitResult::Done();
}

UnitResult VoltageRange(const CommandCall& call) {
    InstrumentState& state = call.instrument.State();
    if (call.query) {
        // The query takes exactly one parameter, the channel list, and answers each listed
        // channel's range in volts, in list order.
        if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
        std::variant<std::vector<int>, Error> channels = ChannelsOf(state, call.parameters[0]);
        if (Error* error = std::get_if<Error>(&channels)) return UnitResult::Fail(std::move(*error));
        std::vector<double> volts;
        for (const int channel : std::get<std::vector<int>>(channels))
            volts.push_back(RangeVoltsOf(state.setup.ranges[static_cast<size_t>(channel)]));
        return UnitResult::Answer(Nr3List(volts));
    }
    if (std::optional<Error> error = CheckArity(call, 2, 2)) return UnitResult::Fail(*error);
    // With AUTO the index is never written to the ranges (see the loop below); only the autorange
    // mode changes, and each channel keeps its present range.
    const bool autoRange = NamesAuto(call.parameters[0]);
    const std::variant<int, Error> index = autoRange ? std::variant<int, Error>{kDefaultRangeIndex} : RangeIndexOf(call.parameters[0]);
    if (const Error* error = std::get_if<Error>(&index)) return UnitResult::Fail(*error);
    // Both parameters and the blocking check are judged before any channel is written, so a
    // failure never leaves some channels changed and others not.
    std::variant<std::vector<int>, Error> channels = ChannelsOf(state, call.parameters[1]);
    if (Error* error = std::get_if<Error>(&channels)) return UnitResult::Fail(std::move(*error));
    if (std::optional<Error> error = SettingBlocked(call.instrument)) return UnitResult::Fail(*error);
    for (const int channel : std::get<std::vector<int>>(channels)) {
        const auto k = static_cast<size_t>(channel);
        // A fixed range also turns autoranging off for these channels.
        state.autoRange[k] = autoRange ? AutoRange::On : AutoRange::Off;
        if (!autoRange) state.setup.ranges[k] = std::get<int>(index);
    }
    call.instrument.MarkStale();
    return UnitResult::Done();
}

// VOLTage:RANGe:AUTO ON|OFF|ONCE,(@list): the channels autorange at every INITiate, keep their
// range, or autorange at the next one only; the query answers 1 for a channel that will autorange.
UnitResult VoltageRangeAuto(const CommandCall& call) {
    InstrumentState& state = call.instrument.State();
    // The query has only the channel list; the set form has the choice first, so the list is at 0
    // or 1.
    const size_t listAt = call.query ? 0 : 1;
    if (std::optional<Error> error = CheckArity(call, listAt + 1, listAt + 1)) return UnitResult::Fail(*error);
    std::variant<std::vector<int>, Error> channels = ChannelsOf(state, call.parameters[listAt]);
    if (Error* error = std::get_if<Error>(&channels)) return UnitResult::Fail(std::move(*error));
    if (call.query) {
        std::string text;
        for (const int channel : std::get<std::vector<int>>(channels))
            text += std::string(text.empty() ? "" : ",") + (state.autoRange[static_cast<size_t>(channel)] == AutoRange::Off ? "0" : "1");
        return UnitResult::Answer(text);
    }
    AutoRange mode = AutoRange::Once;
    const Parameter& choice = call.parameters[0];
    // ONCE is matched by name first, because it is not a boolean; anything else must pass
    // BooleanValue as ON or OFF.
    if (!(choice.kind == DataKind::Character && NamesForm(choice.text, "ONCE"))) {
        const std::variant<bool, Error> on = BooleanValue(choice);
        if (const Error* error = std::get_if<Error>(&on)) return UnitResult::Fail(*error);
        mode = std::get<bool>(on) ? AutoRange::On : AutoRange::Off;
    }
    // As in the other setters, the blocking check comes after the parameters are judged and before
    // any channel changes.
    if (std::optional<Error> error = SettingBlocked(call.instrument)) return UnitResult::Fail(*error);
    for (const int channel : std::get<std::vector<int>>(channels)) state.autoRange[static_cast<size_t>(channel)] = mode;
    call.instrument.MarkStale();
    return UnitResult::Done();
}

UnitResult VoltageMode(const CommandCall& call) {
    InstrumentState& state = call.instrument.State();
    if (call.query) {
        if (std::optional<Error> error = CheckArity(call, 0, 0)) return UnitResult::Fail(*error);
        // connectionMode 0 is single-ended; any other value answers DIFF.
        return UnitResult::Answer(state.setup.connectionMode == 0 ? "SING" : "DIFF");
    }
    const std::variant<int, Error> choice = SetChoice(call, {"DIFFerential", "SINGle"});
    if (const Error* error = std::get_if<Error>(&choice)) return UnitResult::Fail(*error);
    // The choice indices map to modes: DIFFerential (0) becomes mode 1 and SINGle (1) becomes mode
    // 0.
    const int mode = std::get<int>(choice) == 0 ? 1 : 0;
    const int active = ActivePanelCount(mode);
    // The scan list is checked against the new mode's count of active inputs. For example, if the
    // new mode has 16 active inputs, a scanned channel 16 or higher refuses the change.
    if (std::any_of(state.scan.begin(), state.scan.end(), [active](int channel) { return channel >= active; }))
        return UnitResult::Fail(kSettingsConflict, "scan list holds channels above " + std::to_string(active));
    state.setup.connectionMode = mode;
    call.instrument.MarkStale();
    return UnitResult::Done();
}

UnitResult SampleRate(const CommandCall& call) {
    Instrument& instrument = call.instrument;
    if (call.query) {
        const std::variant<std::optional<double>, Error> limit = QueryLimit(call, kSampleRateRule);
        if (const Error* error = std::get_if<Error>(&limit)) return UnitResult::Fail(*error);
        // MIN, MAX or DEF answer straight from the rule.
        if (const std::optional<double> value = std::get<std::optional<double>>(limit)) return UnitResult::Answer(Nr3(*value));
        // A rate already reported answers at once. Otherwise, with channels to scan, the device is
        // asked to program the rate, and ReportSampleRate answers when the job is done.
        if (const std::optional<double> rate = instrument.AdcRate()) return UnitResult::Answer(Nr3(*rate));
        if (instrument.State().scan.empty()) return UnitResult::Fail(kSettingsConflict, "no channel in the scan list");
        return UnitResult::Await(WaitKind::Answer, instrument.ProgramRate());
    }
    // `shown` is never used here, because queries return above. The value is stored in kilohertz:
    // 250000 Hz becomes 250.
    return NumericSetting(call, kSampleRateRule, 0.0, Shown::Nr3, [&instrument](double hz) {
        instrument.State().setup.adcRateKhz = hz / 1000.0;
        // RateChanged is called after every accepted rate.
        instrument.RateChanged();
    });
}

// SAMPle:RATE? once the rate was programmed: the rate, or the job's error.
UnitResult ReportSampleRate(const CommandCall& call, const WaitFor& wait) {
    // TakeAnswer gives the awaited job's error, and any code but kNoError fails the query.
    Error error = call.instrument.TakeAnswer(wait.job);
    if (error.code != kNoError) return UnitResult::Fail(std::move(error));
    // The rate must have become known through the job; if it did not, the query fails instead of
    // answering.
    const std::optional<double> rate = call.instrument.AdcRate();
    if (!rate) return UnitResult::Fail(kExecutionError, "rate not reported");
    return UnitResult::Answer(Nr3(*rate));
}

UnitResult AverageCount(const CommandCall& call) {
    Instrument& instrument = call.instrument;
    return NumericSetting(call, kAverageRule, instrument.State().setup.averaging, Shown::Nr1, [&instrument](double count) {
        // The count is rounded with lround, so a half rounds away from zero: 2.5 becomes 3.
        instrument.State().setup.averaging = static_cast<uint32_t>(std::lround(count));
        instrument.RateChanged();
    });
}

// Why a record of `seconds` cannot be measured over the scan at the frame rate, in English, or
// nothing.
std::optional<Error> ApertureProblem(const InstrumentState& state, double seconds, double frameHz) {
    const uint32_t channels = ScanChannelCount(state);
    // The record time is judged for the current computation method, the frame rate and the number
    // of channels in the scan.
    const std::optional<std::string> problem = RecordTimeProblem(state.setup.method, seconds, frameHz, channels);
    if (!problem) return std::nullopt;
    const RecordTimeLimits limits = RecordTimeLimitsOf(state.setup.method, frameHz, channels);
    // The error carries two texts: one built from the shortest and longest record
    // RecordTimeLimitsOf allows, and one built from RecordTimeProblem's own text.
    return Error{kSettingsConflict,
                 "APERture " + FormatShort(seconds) + " s: records of " + std::to_string(channels) + " channels at " +
                     FormatShort(frameHz) + " frames/s take " + FormatShort(limits.shortest) + " s to " +
                     FormatShort(limits.longest) + " s",
                 "APERture: " + *problem};
}

// APERture? answers the length of the record the set-up makes; APERture refuses a time the
// set-up cannot make. Both need the frame rate of the scan: without it they wait for the device
// to program the rate and go on in ResumeAperture.
UnitResult ApertureWith(const CommandCall& call, double frameHz) {
    InstrumentState& state = call.instrument.State();
    double& seconds = state.setup.acquisitionTime;
    // The query answers the record length RecordSeconds makes from the stored aperture at this
    // frame rate and scan size, which can differ from acquisitionTime itself.
    const double recorded = RecordSeconds(state.setup.method, seconds, frameHz, ScanChannelCount(state));
    // The refusal check uses the same frame rate as the answer, so a set and a later query judge
    // the record alike.
    return NumericSetting(call, kApertureRule, recorded, Shown::Nr3, [&seconds](double value) { seconds = value; },
                          [&state, frameHz](double value) { return ApertureProblem(state, value, frameHz); });
}

UnitResult Aperture(const CommandCall& call) {
    Instrument& instrument = call.instrument;
    const bool limitQuery = call.query && !call.parameters.empty();
    // A MIN, MAX or DEF query needs no frame rate, and with an empty scan there is none. In both
    // cases the plain stored aperture answers, and a set stores without the record-time check.
    if (limitQuery || instrument.State().scan.empty())
        return NumericSetting(call, kApertureRule, instrument.State().setup.acquisitionTime, Shown::Nr3,
                              [&instrument](double value) { instrument.State().setup.acquisitionTime = value; });
    // With a known frame rate, the query or set goes on at once.
    if (const std::optional<double> frameHz = instrument.FrameHz()) return ApertureWith(call, *frameHz);
    if (!call.query) {
        // The value must be valid before the device is asked.
        if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
        // The same checks run again in ApertureWith after the wait; running them here keeps a
        // command that would fail from starting a device job.
        const std::variant<double, Error> value = NumericValue(call.parameters[0], kApertureRule);
        if (const Error* error = std::get_if<Error>(&value)) return UnitResult::Fail(*error);
        if (std::optional<Error> error = SettingBlocked(instrument)) return UnitResult::Fail(*error);
    }
    // Both the plain query and an accepted set wait here, and ResumeAperture takes over when the
    // rate job answers.
    return UnitResult::Await(WaitKind::Answer, instrument.ProgramRate());
}

UnitResult ResumeAperture(const CommandCall& call, const WaitFor& wait) {
    Error error = call.instrument.TakeAnswer(wait.job);
    // A failed rate job fails the command with the job's own error.
    if (error.code != kNoError) return UnitResult::Fail(std::move(error));
    const std::optional<double> frameHz = call.instrument.FrameHz();
    if (!frameHz) return UnitResult::Fail(kExecutionError, "frame rate not reported");
    // ApertureWith runs the whole query or set again, now with the reported frame rate, so a set's
    // parameter is parsed a second time.
    return ApertureWith(call, *frameHz);
}

// A setting of one of `forms`: the query answers `shown`, the set form hands the index of the
// choice to `store`.
template <class Store>
UnitResult ChoiceSetting(const CommandCall& call, std::initializer_list<std::string_view> forms, const char* shown, Store store) {
    if (call.query) {
        // The query of a choice takes no parameter.
        if (std::optional<Error> error = CheckArity(call, 0, 0)) return UnitResult::Fail(*error);
        return UnitResult::Answer(shown);
    }
    const std::variant<int, Error> choice = SetChoice(call, forms);
    if (const Error* error = std::get_if<Error>(&choice)) return UnitResult::Fail(*error);
    // `store` returns the command's result, so it can still refuse a valid choice.
    return store(std::get<int>(choice));
}

UnitResult VoltageMethod(const CommandCall& call) {
    InstrumentState& state = call.instrument.State();
    constexpr std::array<ComputationMethod, 3> kMethods{ComputationMethod::Sum, ComputationMethod::Fft,
                                                        ComputationMethod::Fit};
    constexpr std::array<const char*, 3> kShown{"SUM", "FFT", "FIT"};
    // The position of the stored method in kMethods selects its name in kShown.
    const char* shown = kShown[static_cast<size_t>(
        std::find(kMethods.begin(), kMethods.end(), state.setup.method) - kMethods.begin())];
    return ChoiceSetting(call, {"SUM", "FFT", "FIT"}, shown, [&call, &state, kMethods](int choice) {
        const bool sum = choice == 0;
        // SUM is refused while any function in the list is Frequency.
        if (sum && std::find(state.functions.begin(), state.functions.end(), Function::Frequency) != state.functions.end())
            return UnitResult::Fail(kSettingsConflict, "frequency needs the FFT method");
        // The choice index follows the order of the forms, SUM 0, FFT 1, FIT 2, which is also the
        // order of kMethods.
        state.setup.method = kMethods[static_cast<size_t>(choice)];
        call.instrument.MarkStale();
        return UnitResult::Done();
    });
}

// The AC values as RMS or peak. The generator keeps what it plays: its amplitudes have their own
// unit (SOURce{n}:VOLTage:UNIT).
UnitResult AcType(const CommandCall& call) {
    InstrumentState& state = call.instrument.State();
    // Any type but Rms answers PEAK.
    const char* shown = state.setup.amplitudeType == AmplitudeType::Rms ? "RMS" : "PEAK";
    return ChoiceSetting(call, {"RMS", "PEAK"}, shown, [&call, &state](int choice) {
        // PEAK is stored as AmplitudeType::Amplitude.
        state.setup.amplitudeType = choice == 0 ? AmplitudeType::Rms : AmplitudeType::Amplitude;
        call.instrument.MarkStale();
        return UnitResult::Done();
    });
}

// The rows for sample rate and aperture name a second handler, which their Await results continue
// in once the device answers.
constexpr TreeEntry kRows[] = {
    {"[SENSe]:VOLTage:RANGe", CommandId::VoltageRange, true, true, VoltageRange},
    {"[SENSe]:VOLTage:RANGe:AUTO", CommandId::VoltageRangeAuto, true, true, VoltageRangeAuto},
    {"[SENSe]:VOLTage:MODE", CommandId::VoltageMode, true, true, VoltageMode},
    {"[SENSe]:SAMPle:RATE", CommandId::SampleRate, true, true, SampleRate, ReportSampleRate},
    {"[SENSe]:AVERage:COUNt", CommandId::AverageCount, true, true, AverageCount},
    {"[SENSe]:APERture", CommandId::Aperture, true, true, Aperture, ResumeAperture},
    {"[SENSe]:VOLTage:METHod", CommandId::VoltageMethod, true, true, VoltageMethod},
    {"[SENSe]:VOLTage:AC:TYPE", CommandId::AcType, true, true, AcType},
};

}  // namespace

// Hands out the table of these commands for the command tree.
std::span<const TreeEntry> SenseRows() { return kRows; }

}  // namespace z210::scpi
