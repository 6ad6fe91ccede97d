// CONFigure, MEASure, ROUTe:SCAN, INITiate, FETCh?, READ?, ABORt, TRIGger:COUNt and DATA.
#include <cmath>

#include "scpi/commands/command_handlers.h"
#include "scpi/parser/parameter_values.h"
#include "scpi/commands/range_value.h"
#include "scpi/parser/response_text.h"

namespace z210::scpi {

namespace {

constexpr NumericRule kTriggerCountRule{Unit::None, 1, 1e9, 1, true, true};
constexpr NumericRule kRemoveRule{Unit::None, 1, ReadingMemory::kCapacity, 1, false, true};

std::string FunctionText(Function function) {
    switch (function) {
        case Function::AcVoltage: return "VOLT:AC";
        case Function::AcDcVoltage: return "VOLT:ACDC";
        case Function::Frequency: return "FREQ";
        case Function::DcVoltage: break;
    }
    return "VOLT:DC";
}

// [<range>|MIN|MAX|DEF,](@list): the listed channels get the function and the range (DEF when
// none is given) and become the scan list; frequency selects the spectrum method.
std::optional<Error> Configure(const CommandCall& call, Function function) {
    if (std::optional<Error> error = CheckArity(call, 1, 2)) return error;
    const Parameter& list = call.parameters.back();
    if (list.kind != DataKind::ChannelList)
        return Error{call.parameters.size() == 1 ? kMissingParameter : kDataTypeError, "channel list expected"};
    InstrumentState& state = call.instrument.State();
    const std::variant<std::vector<int>, Error> channels = ChannelsOf(state, list);
    if (const Error* error = std::get_if<Error>(&channels)) return *error;
    int range = kDefaultRangeIndex;
    if (call.parameters.size() == 2) {
        const std::variant<int, Error> index = RangeIndexOf(call.parameters[0]);
        if (const Error* error = std::get_if<Error>(&index)) return *error;
        range = std::get<int>(index);
    }
    for (const int channel : std::get<std::vector<int>>(channels)) {
        state.functions[static_cast<size_t>(channel)] = function;
        state.setup.ranges[static_cast<size_t>(channel)] = range;
    }
    if (function == Function::Frequency) state.setup.method = ComputationMethod::Fft;
    state.scan = std::get<std::vector<int>>(channels);
    call.instrument.MarkStale();
    return std::nullopt;
}

std::optional<Error> CanStart(const Instrument& instrument) {
    if (instrument.Running()) return Error{kInitIgnored, "measurement in progress"};
    if (instrument.State().scan.empty()) return Error{kSettingsConflict, "no channel in the scan list"};
    return std::nullopt;
}

// FETCh? for the calling connection. ownJob: the measurement READ? or MEASure? started (0: none);
// when it failed, its failure was reported already and there is nothing more to say.
UnitResult FetchRecord(const CommandCall& call, uint64_t ownJob) {
    if (const std::optional<Measurement>& running = call.instrument.Running()) {
        if (running->records != 0) return UnitResult::Await(WaitKind::MeasurementEnd, running->job);
        if (running->done == 0) return UnitResult::Await(WaitKind::FirstRecord, running->job);
    }
    if (const std::optional<std::vector<double>>& record = call.instrument.LastRecord()) return UnitResult::Answer(Nr3List(*record));
    if (ownJob != 0 && call.instrument.Failed(ownJob)) return UnitResult::Done();
    return UnitResult::Fail(kDataStale, "no record");
}

// FETCh? goes on as FETCh?; READ? and MEASure? as FETCh? of the measurement they waited for.
UnitResult ResumeFetch(const CommandCall& call, const WaitFor&) { return FetchRecord(call, 0); }
UnitResult ResumeOwnFetch(const CommandCall& call, const WaitFor& wait) { return FetchRecord(call, wait.job); }

// Starts a measurement for READ? or MEASure? and waits to answer with its record.
UnitResult MeasureAndFetch(const CommandCall& call, uint64_t records) {
    const uint64_t job = call.instrument.StartMeasurement(call.session, records, true);
    return FetchRecord(call, job);
}

// CONFigure:<function>: the listed channels measure `function`.
template <Function function>
UnitResult ConfigureFunction(const CommandCall& call) {
    if (std::optional<Error> error = SettingBlocked(call.instrument)) return UnitResult::Fail(*error);
    if (std::optional<Error> error = Configure(call, function)) return UnitResult::Fail(*error);
    return UnitResult::Done();
}

// MEASure:<function>?: CONFigure:<function>, then one record as READ? gives it.
template <Function function>
UnitResult MeasureFunction(const CommandCall& call) {
    if (call.instrument.Running()) return UnitResult::Fail(kInitIgnored, "measurement in progress");
    if (std::optional<Error> error = Configure(call, function)) return UnitResult::Fail(*error);
    if (std::optional<Error> error = CanStart(call.instrument)) return UnitResult::Fail(*error);
    return MeasureAndFetch(call, 1);
}

UnitResult ConfigureQuery(const CommandCall& call) {
    if (std::optional<Error> error = CheckArity(call, 0, 1)) return UnitResult::Fail(*error);
    const InstrumentState& state = call.instrument.State();
    std::vector<int> channels = state.scan;
    if (!call.parameters.empty()) {
        std::variant<std::vector<int>, Error> listed = ChannelsOf(state, call.parameters[0]);
        if (Error* error = std::get_if<Error>(&listed)) return UnitResult::Fail(std::move(*error));
        channels = std::move(std::get<std::vector<int>>(listed));
    }
    std::string text;
    for (const int channel : channels) {
        if (!text.empty()) text += ',';
        const auto k = static_cast<size_t>(channel);
        text += QuotedString(FunctionText(state.functions[k]) + " " + Nr3(RangeVoltsOf(state.setup.ranges[k])));
    }
    return UnitResult::Answer(text);
}

UnitResult RouteScan(const CommandCall& call) {
    InstrumentState& state = call.instrument.State();
    if (call.query) {
        if (std::optional<Error> error = CheckArity(call, 0, 0)) return UnitResult::Fail(*error);
        std::vector<int> numbers;
        for (const int channel : state.scan) numbers.push_back(channel + 1);
        return UnitResult::Answer(ChannelListText(numbers));
    }
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
    std::variant<std::vector<int>, Error> channels = ChannelsOf(state, call.parameters[0]);
    if (Error* error = std::get_if<Error>(&channels)) return UnitResult::Fail(std::move(*error));
    if (std::optional<Error> error = SettingBlocked(call.instrument)) return UnitResult::Fail(*error);
    state.scan = std::move(std::get<std::vector<int>>(channels));
    call.instrument.MarkStale();
    return UnitResult::Done();
}

UnitResult TriggerCount(const CommandCall& call) {
    InstrumentState& state = call.instrument.State();
    if (call.query) {
        if (std::optional<Error> error = CheckArity(call, 0, 1)) return UnitResult::Fail(*error);
        double count = state.triggerCount == 0 ? HUGE_VAL : static_cast<double>(state.triggerCount);
        if (!call.parameters.empty()) {
            const std::variant<double, Error> limit = NumericValue(call.parameters[0], kTriggerCountRule);
            if (const Error* error = std::get_if<Error>(&limit)) return UnitResult::Fail(*error);
            count = std::get<double>(limit);
        }
        return UnitResult::Answer(std::isinf(count) ? Nr3(kOverloadValue) : Nr1(std::llround(count)));
    }
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
    const std::variant<double, Error> value = NumericValue(call.parameters[0], kTriggerCountRule);
    if (const Error* error = std::get_if<Error>(&value)) return UnitResult::Fail(*error);
    if (std::optional<Error> error = SettingBlocked(call.instrument)) return UnitResult::Fail(*error);
    const double count = std::get<double>(value);
    state.triggerCount = std::isinf(count) ? 0 : static_cast<uint64_t>(std::llround(count));
    return UnitResult::Done();
}

UnitResult RemoveData(const CommandCall& call) {
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
    const std::variant<double, Error> value = NumericValue(call.parameters[0], kRemoveRule);
    if (const Error* error = std::get_if<Error>(&value)) return UnitResult::Fail(*error);
    ReadingMemory& memory = call.instrument.Memory();
    const auto count = static_cast<size_t>(std::llround(std::get<double>(value)));
    if (count > memory.Count())
        return UnitResult::Fail(kDataOutOfRange, std::to_string(memory.Count()) + " readings in memory");
    return UnitResult::Answer(Nr3List(memory.Remove(count)));
}

UnitResult Initiate(const CommandCall& call) {
    Instrument& instrument = call.instrument;
    if (std::optional<Error> error = CanStart(instrument)) return UnitResult::Fail(*error);
    instrument.StartMeasurement(call.session, instrument.State().triggerCount, false);
    return UnitResult::Done();
}

UnitResult Fetch(const CommandCall& call) { return FetchRecord(call, 0); }

UnitResult Read(const CommandCall& call) {
    if (std::optional<Error> error = CanStart(call.instrument)) return UnitResult::Fail(*error);
    return MeasureAndFetch(call, call.instrument.State().triggerCount);
}

UnitResult Abort(const CommandCall& call) {
    Instrument& instrument = call.instrument;
    const std::optional<Measurement>& running = instrument.Running();
    if (!running) return UnitResult::Done();
    instrument.Abort();
    return UnitResult::Await(WaitKind::MeasurementEnd, running->job);
}

UnitResult DataPoints(const CommandCall& call) {
    return UnitResult::Answer(Nr1(static_cast<int64_t>(call.instrument.Memory().Count())));
}

constexpr TreeEntry kRows[] = {
    {"CONFigure:VOLTage:DC", CommandId::ConfigureDc, true, false, ConfigureFunction<Function::DcVoltage>},
    {"CONFigure:VOLTage:AC", CommandId::ConfigureAc, true, false, ConfigureFunction<Function::AcVoltage>},
    {"CONFigure:VOLTage:ACDC", CommandId::ConfigureAcDc, true, false, ConfigureFunction<Function::AcDcVoltage>},
    {"CONFigure:FREQuency", CommandId::ConfigureFrequency, true, false, ConfigureFunction<Function::Frequency>},
    {"CONFigure", CommandId::ConfigureQuery, false, true, ConfigureQuery},
    {"MEASure:VOLTage:DC", CommandId::MeasureDc, false, true, MeasureFunction<Function::DcVoltage>, ResumeOwnFetch},
    {"MEASure:VOLTage:AC", CommandId::MeasureAc, false, true, MeasureFunction<Function::AcVoltage>, ResumeOwnFetch},
    {"MEASure:VOLTage:ACDC", CommandId::MeasureAcDc, false, true, MeasureFunction<Function::AcDcVoltage>, ResumeOwnFetch},
    {"MEASure:FREQuency", CommandId::MeasureFrequency, false, true, MeasureFunction<Function::Frequency>, ResumeOwnFetch},
    {"ROUTe:SCAN", CommandId::RouteScan, true, true, RouteScan},
    {"INITiate[:IMMediate]", CommandId::Initiate, true, false, WithoutParameters<Initiate>},
    {"FETCh", CommandId::Fetch, false, true, WithoutParameters<Fetch>, ResumeFetch},
    {"READ", CommandId::Read, false, true, WithoutParameters<Read>, ResumeOwnFetch},
    {"ABORt", CommandId::Abort, true, false, WithoutParameters<Abort>},
    {"TRIGger:COUNt", CommandId::TriggerCount, true, true, TriggerCount},
    {"DATA:POINts", CommandId::DataPoints, false, true, WithoutParameters<DataPoints>},
    {"DATA:REMove", CommandId::DataRemove, false, true, RemoveData},
};

}  // namespace

std::span<const TreeEntry> MeasurementRows() { return kRows; }

}  // namespace z210::scpi
