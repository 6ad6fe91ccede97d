// CONFigure, MEASure, ROUTe:SCAN, INITiate, FETCh?, READ?, ABORt, TRIGger, SAMPle:COUNt, DATA,
// R?, FORMat:READing and CALCulate:AVERage.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "scpi/commands/command_handlers.h"
#include "scpi/parser/parameter_values.h"
#include "scpi/commands/range_value.h"
#include "scpi/commands/reset_state.h"
#include "scpi/parser/response_text.h"

namespace z210::scpi {

namespace {

// Trigger counts run from 1 to 1e9. TriggerCount stores an infinite value from this rule as 0, and
// its query turns that 0 back into HUGE_VAL.
constexpr NumericRule kTriggerCountRule{Unit::None, 1, 1e9, 1, true, true};
constexpr NumericRule kTriggerTimerRule{Unit::Second, 1e-3, 3600.0, kResetTriggerTimerSeconds, false};
// Sample counts, and the counts for DATA:REMove? and R?, can never exceed what the reading memory
// can hold.
constexpr NumericRule kSampleCountRule{Unit::None, 1, ReadingMemory::kCapacity, 1, false, true};
constexpr NumericRule kRemoveRule{Unit::None, 1, ReadingMemory::kCapacity, 1, false, true};
// A resolution: volts up to the largest range, or hertz for frequency.
constexpr NumericRule kVoltResolutionRule{Unit::Volt, 0.0, 10.0, 0.0, false};
// Resolutions are only checked against these rules by Configure; their values are never stored.
constexpr NumericRule kFrequencyResolutionRule{Unit::Hertz, 0.0, 1e6, 0.0, false};

// Gives the function names that CONFigure? quotes. DcVoltage breaks out of the switch to the
// shared return, so any value not matched by a case also answers "VOLT:DC".
std::string FunctionText(Function function) {
    switch (function) {
        case Function::AcVoltage: return "VOLT:AC";
        case Function::AcDcVoltage: return "VOLT:ACDC";
        case Function::Frequency: return "FREQ";
        case Function::DcVoltage: break;
    }
    return "VOLT:DC";
}

// [<range>|AUTO|MIN|MAX|DEF[,<resolution>|MIN|MAX|DEF],][(@list)]: the listed channels (the scan
// list when none is listed) get the function and the range (DEF when none is given; AUTO: they
// autorange) and become the scan list; frequency selects the spectrum method. The resolution follows from the range and the
// record: a number or MIN|MAX|DEF is taken and checked, and changes nothing.
std::optional<Error> Configure(const CommandCall& call, Function function) {
    InstrumentState& state = call.instrument.State();
    std::vector<int> channels = state.scan;
    size_t values = call.parameters.size();
    // The channel list may only be the last parameter. It is taken off the count, so the
    // parameters (range, resolution, list) leave values at 2, with range at [0] and resolution at
    // [1].
    if (values > 0 && call.parameters.back().kind == DataKind::ChannelList) {
        std::variant<std::vector<int>, Error> listed = ChannelsOf(state, call.parameters.back());
        if (Error* error = std::get_if<Error>(&listed)) return std::move(*error);
        channels = std::move(std::get<std::vector<int>>(listed));
        --values;
    }
    // Beyond a range and a resolution, nothing more is accepted, and a channel list anywhere
    // before the end is a data type error.
    if (values > 2) return Error{kParameterNotAllowed, {}};
    for (size_t k = 0; k < values; ++k)
        if (call.parameters[k].kind == DataKind::ChannelList) return Error{kDataTypeError, "channel list expected last"};
    // Without a range parameter, the channels get kDefaultRangeIndex.
    int range = kDefaultRangeIndex;
    // AUTO leaves the channels' stored ranges as they are and only sets their autoRange flag.
    const bool autoRange = values >= 1 && NamesAuto(call.parameters[0]);
    if (values >= 1 && !autoRange) {
        const std::variant<int, Error> index = RangeIndexOf(call.parameters[0]);
        if (const Error* error = std::get_if<Error>(&index)) return *error;
        range = std::get<int>(index);
    }
    // The resolution is parsed so that a bad value still fails the command, but the result is
    // discarded.
    if (values == 2) {
        const std::variant<double, Error> resolution = NumericValue(
            call.parameters[1], function == Function::Frequency ? kFrequencyResolutionRule : kVoltResolutionRule);
        if (const Error* error = std::get_if<Error>(&resolution)) return *error;
    }
    // Every check returns before this point, so a CONFigure that fails on a parameter leaves the
    // channel settings and the scan list unchanged.
    for (const int channel : channels) {
        const auto k = static_cast<size_t>(channel);
        state.functions[k] = function;
        state.autoRange[k] = autoRange ? AutoRange::On : AutoRange::Off;
        if (!autoRange) state.setup.ranges[k] = range;
    }
    // Frequency needs a method that transforms the record. When TransformsRecord says the current
    // method does not, the method becomes Fft; otherwise it stays.
    if (function == Function::Frequency && !TransformsRecord(state.setup.method)) state.setup.method = ComputationMethod::Fft;
    // The configured channels replace the whole scan list. Channels left out drop from the scan
    // but keep their function and range.
    state.scan = std::move(channels);
    call.instrument.MarkStale();
    return std::nullopt;
}

// Only one measurement can run at a time, and a start with an empty scan list is a settings
// conflict.
std::optional<Error> CanStart(const Instrument& instrument) {
    if (instrument.Running()) return Error{kInitIgnored, "measurement in progress"};
    if (instrument.State().scan.empty()) return Error{kSettingsConflict, "no channel in the scan list"};
    return std::nullopt;
}

// FETCh? for the calling connection. ownJob: the measurement READ? or MEASure? started (0: none);
// when it failed, its failure was reported already and there is nothing more to say.
UnitResult FetchRecord(const CommandCall& call, uint64_t ownJob) {
    // While a measurement runs: with records nonzero, the line waits for its end; with records and
    // done both 0, it waits for the first record. Otherwise it falls through to the readings
    // fetched so far. The job number goes with the wait so that the resume belongs to that
    // measurement.
    if (const std::optional<Measurement>& running = call.instrument.Running()) {
        if (running->records != 0) return UnitResult::Await(WaitKind::MeasurementEnd, running->job);
        if (running->done == 0) return UnitResult::Await(WaitKind::FirstRecord, running->job);
    }
    const std::optional<std::deque<StoredReading>>& fetched = call.instrument.Fetched();
    // The fetched deque is copied into a vector for ReadingsText. An absent or empty fetch gives
    // no answer here.
    if (fetched && !fetched->empty()) {
        const std::vector<StoredReading> readings(fetched->begin(), fetched->end());
        return UnitResult::Answer(ReadingsText(readings, call.instrument.State().format));
    }
    // Done without an answer and without a second error, because the failure of the caller's own
    // measurement was already queued.
    if (ownJob != 0 && call.instrument.Failed(ownJob)) return UnitResult::Done();
    return UnitResult::Fail(kDataStale, "no record");
}

// FETCh? goes on as FETCh?; READ? and MEASure? as FETCh? of the measurement they waited for.
UnitResult ResumeFetch(const CommandCall& call, const WaitFor&) { return FetchRecord(call, 0); }
// READ? and MEASure? pass the job they waited for, so a failure of their own measurement ends the
// unit quietly instead of adding kDataStale.
UnitResult ResumeOwnFetch(const CommandCall& call, const WaitFor& wait) { return FetchRecord(call, wait.job); }

// Starts a measurement for READ? or MEASure? (single: one record at once) and waits to answer
// with its readings.
UnitResult MeasureAndFetch(const CommandCall& call, bool single) {
    // FetchRecord looks at the measurement just started. While it runs, the unit returns a wait;
    // if it has already ended, the answer or failure comes at once.
    const uint64_t job = call.instrument.StartMeasurement(call.session, true, single);
    return FetchRecord(call, job);
}

// CONFigure:<function>: the listed channels measure `function`.
template <Function function>
UnitResult ConfigureFunction(const CommandCall& call) {
    // The block is checked before any parameter is parsed. A blocked CONFigure therefore reports
    // the block even when its parameters are bad, unlike ROUTe:SCAN, which parses first.
    if (std::optional<Error> error = SettingBlocked(call.instrument)) return UnitResult::Fail(*error);
    if (std::optional<Error> error = Configure(call, function)) return UnitResult::Fail(*error);
    return UnitResult::Done();
}

// MEASure:<function>?: CONFigure:<function>, then one record as READ? gives it.
template <Function function>
UnitResult MeasureFunction(const CommandCall& call) {
    // The running check comes first so that MEASure? during a measurement changes nothing.
    // Configure runs before CanStart, so when CanStart then fails (for example on an empty scan
    // list), any change Configure made stays.
    if (call.instrument.Running()) return UnitResult::Fail(kInitIgnored, "measurement in progress");
    if (std::optional<Error> error = Configure(call, function)) return UnitResult::Fail(*error);
    if (std::optional<Error> error = CanStart(call.instrument)) return UnitResult::Fail(*error);
    return MeasureAndFetch(call, true);
}

// Answers one quoted "<function> <range volts>" per channel, in list order and separated by
// commas, for the listed channels or else the scan list. An empty scan list gives an empty answer.
// The range shown is the stored range index in volts, even for an autoranging channel.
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

// The query adds one to each stored channel index, so index 0 is shown as channel 1. The set form
// parses the list before checking the block and marks the instrument stale only after the scan
// list is replaced.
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
        // A stored 0 means no limit and is answered as kOverloadValue in NR3. With a parameter,
        // the query answers what NumericValue makes of it under the rule instead of the stored
        // count.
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
    // Values are rounded to the nearest integer: 2.6 is stored as 3, and an infinite value as 0.
    state.triggerCount = std::isinf(count) ? 0 : static_cast<uint64_t>(std::llround(count));
    return UnitResult::Done();
}

UnitResult TriggerSourceSetting(const CommandCall& call) {
    // kSources and kShown run in the same order as the choices given to ChoiceValue, so one index
    // links the parsed choice, the stored source and the short form the query shows.
    constexpr std::array<TriggerSource, 3> kSources{TriggerSource::Immediate, TriggerSource::Bus, TriggerSource::Timer};
    constexpr std::array<const char*, 3> kShown{"IMM", "BUS", "TIM"};
    TriggerSource& source = call.instrument.State().triggerSource;
    if (call.query) {
        if (std::optional<Error> error = CheckArity(call, 0, 0)) return UnitResult::Fail(*error);
        return UnitResult::Answer(kShown[static_cast<size_t>(std::find(kSources.begin(), kSources.end(), source) - kSources.begin())]);
    }
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
    const std::variant<int, Error> choice = ChoiceValue(call.parameters[0], {"IMMediate", "BUS", "TIMer"});
    if (const Error* error = std::get_if<Error>(&choice)) return UnitResult::Fail(*error);
    if (std::optional<Error> error = SettingBlocked(call.instrument)) return UnitResult::Fail(*error);
    source = kSources[static_cast<size_t>(std::get<int>(choice))];
    return UnitResult::Done();
}

// A numeric trigger setting: the query (with MIN|MAX|DEF) answers it, the set form stores it.
UnitResult TriggerNumber(const CommandCall& call, const NumericRule& rule, double shown, bool integer,
                         const std::function<void(double)>& store) {
    // Shared by TRIGger:TIMer and SAMPle:COUNt. A query parameter must be character data, so a
    // number there is a data type error. The set form parses, then checks the block, and only then
    // calls store, so a rejected value never reaches the state.
    if (call.query) {
        if (std::optional<Error> error = CheckArity(call, 0, 1)) return UnitResult::Fail(*error);
        double value = shown;
        if (!call.parameters.empty()) {
            if (call.parameters[0].kind != DataKind::Character) return UnitResult::Fail(kDataTypeError);
            const std::variant<double, Error> limit = NumericValue(call.parameters[0], rule);
            if (const Error* error = std::get_if<Error>(&limit)) return UnitResult::Fail(*error);
            value = std::get<double>(limit);
        }
        // Integer settings answer in NR1 after rounding, and the others in NR3.
        return UnitResult::Answer(integer ? Nr1(std::llround(value)) : Nr3(value));
    }
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
    const std::variant<double, Error> value = NumericValue(call.parameters[0], rule);
    if (const Error* error = std::get_if<Error>(&value)) return UnitResult::Fail(*error);
    if (std::optional<Error> error = SettingBlocked(call.instrument)) return UnitResult::Fail(*error);
    store(std::get<double>(value));
    return UnitResult::Done();
}

UnitResult TriggerTimer(const CommandCall& call) {
    InstrumentState& state = call.instrument.State();
    // The lambda holds a reference to the state, which is safe because TriggerNumber calls store
    // before it returns.
    return TriggerNumber(call, kTriggerTimerRule, state.triggerTimer, false, [&state](double seconds) { state.triggerTimer = seconds; });
}

UnitResult SampleCount(const CommandCall& call) {
    InstrumentState& state = call.instrument.State();
    // The count is passed to the query as a double and stored rounded, so 2.4 becomes 2.
    return TriggerNumber(call, kSampleCountRule, static_cast<double>(state.sampleCount), true,
                         [&state](double count) { state.sampleCount = static_cast<uint64_t>(std::llround(count)); });
}

// DATA:REMove? n: when the memory holds fewer than n readings, it fails and removes nothing, and
// the message gives how many readings there are. The answer uses the reading format without a
// block header.
UnitResult RemoveData(const CommandCall& call) {
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
    const std::variant<double, Error> value = NumericValue(call.parameters[0], kRemoveRule);
    if (const Error* error = std::get_if<Error>(&value)) return UnitResult::Fail(*error);
    ReadingMemory& memory = call.instrument.Memory();
    const auto count = static_cast<size_t>(std::llround(std::get<double>(value)));
    if (count > memory.Count())
        return UnitResult::Fail(kDataOutOfRange, std::to_string(memory.Count()) + " readings in memory");
    return UnitResult::Answer(ReadingsText(memory.Remove(count), call.instrument.State().format));
}

// R? [<n>]: the oldest n readings of the memory (all without n), removed, as a definite-length
// block.
UnitResult ReadAndRemove(const CommandCall& call) {
    // Unlike DATA:REMove?, a count above what the memory holds is clamped to the memory's count
    // instead of failing. An empty memory answers an empty block, "#10".
    if (std::optional<Error> error = CheckArity(call, 0, 1)) return UnitResult::Fail(*error);
    ReadingMemory& memory = call.instrument.Memory();
    size_t count = memory.Count();
    if (!call.parameters.empty()) {
        const std::variant<double, Error> value = NumericValue(call.parameters[0], kRemoveRule);
        if (const Error* error = std::get_if<Error>(&value)) return UnitResult::Fail(*error);
        count = std::min(count, static_cast<size_t>(std::llround(std::get<double>(value))));
    }
    const std::string text = ReadingsText(memory.Remove(count), call.instrument.State().format);
    const std::string length = std::to_string(text.size());
    // Definite-length block: "#", the number of digits of the length, the length, then the bytes.
    // For a text of 12 bytes, the length "12" has 2 digits, so the answer is "#212" followed by
    // the text.
    return UnitResult::Answer("#" + std::to_string(length.size()) + length + text);
}

// DATA:LAST?: the newest reading of the last measurement.
UnitResult LastReading(const CommandCall& call) {
    // The fetch holds the readings oldest first, so back() is the newest.
    const std::optional<std::deque<StoredReading>>& fetched = call.instrument.Fetched();
    if (!fetched || fetched->empty()) return UnitResult::Fail(kDataStale, "no reading");
    return UnitResult::Answer(ReadingText(fetched->back(), call.instrument.State().format));
}

// FORMat:READing:UNCertainty, :CHANnel and :TIME: whether readings carry the tag.
template <bool ReadingFormat::*tag>
UnitResult ReadingTag(const CommandCall& call) {
    // The member pointer picks one flag of the reading format, so one template serves the
    // UNCertainty, CHANnel and TIME rows.
    bool& on = call.instrument.State().format.*tag;
    if (call.query) {
        if (std::optional<Error> error = CheckArity(call, 0, 0)) return UnitResult::Fail(*error);
        return UnitResult::Answer(on ? "1" : "0");
    }
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
    const std::variant<bool, Error> value = BooleanValue(call.parameters[0]);
    if (const Error* error = std::get_if<Error>(&value)) return UnitResult::Fail(*error);
    on = std::get<bool>(value);
    return UnitResult::Done();
}

enum class Statistic { Minimum, Maximum, Mean, Deviation, Count };

// The statistic of the values of one column; over-range and no-signal readings are left out.
double StatisticOf(const std::vector<double>& values, Statistic statistic) {
    // Count is the number of kept values and may be 0. Every other statistic of an empty column is
    // kNotANumberValue.
    const double count = static_cast<double>(values.size());
    if (statistic == Statistic::Count) return count;
    if (values.empty()) return kNotANumberValue;
    double sum = 0.0;
    for (const double value : values) sum += value;
    const double mean = sum / count;
    switch (statistic) {
        case Statistic::Minimum: return *std::min_element(values.begin(), values.end());
        case Statistic::Maximum: return *std::max_element(values.begin(), values.end());
        case Statistic::Mean: return mean;
        case Statistic::Deviation: {
            // Sample deviation with n − 1. For 1, 2 and 3, the mean is 2, the squares sum to 2,
            // and 2 / 2 gives 1, so the result is sqrt(1) = 1. A single value gives 0.
            if (values.size() < 2) return 0.0;
            double squares = 0.0;
            for (const double value : values) squares += (value - mean) * (value - mean);
            return std::sqrt(squares / (count - 1.0));
        }
        case Statistic::Count: break;
    }
    // Every case returns inside the switch; this return only satisfies the compiler for a value
    // outside the enum.
    return count;
}

// CALCulate:AVERage:<statistic>?: per value of a record (per channel, AC then DC for AC+DC), in
// scan order, over the records of the last measurement.
template <Statistic statistic>
UnitResult Statistics(const CommandCall& call) {
    const std::optional<std::deque<StoredReading>>& fetched = call.instrument.Fetched();
    const std::optional<Measurement>& running = call.instrument.Running();
    if (!fetched || fetched->empty()) return UnitResult::Fail(kDataStale, "no reading");
    size_t perRecord = 0;
    // While a measurement runs, its own scan and functions define the columns; otherwise the
    // current state's are used, which CONFigure may have changed since the readings were taken.
    const Measurement* measurement = running ? &*running : nullptr;
    const std::vector<int>& scan = measurement ? measurement->scan : call.instrument.State().scan;
    const auto& functions = measurement ? measurement->functions : call.instrument.State().functions;
    // Each scanned channel adds ValuesPerReading columns for its function, in scan order.
    for (const int channel : scan) perRecord += ValuesPerReading(functions[static_cast<size_t>(channel)]);
    if (perRecord == 0) return UnitResult::Fail(kDataStale, "no reading");
    std::vector<std::vector<double>> columns(perRecord);
    // The readings end with a whole record; the oldest may have given way to newer ones.
    size_t column = (perRecord - fetched->size() % perRecord) % perRecord;
    for (const StoredReading& reading : *fetched) {
        // Over-range and not-a-number readings are skipped for each column alone, so columns can
        // count different numbers of values.
        if (reading.value != kOverloadValue && reading.value != kNotANumberValue) columns[column].push_back(reading.value);
        column = (column + 1) % perRecord;
    }
    std::vector<double> results;
    for (const std::vector<double>& values : columns) results.push_back(StatisticOf(values, statistic));
    if (statistic == Statistic::Count) {
        std::string text;
        // Counts are answered as comma-separated integers; the other statistics as an NR3 list.
        for (const double count : results) text += (text.empty() ? "" : ",") + Nr1(std::llround(count));
        return UnitResult::Answer(text);
    }
    return UnitResult::Answer(Nr3List(results));
}

// INITiate starts the measurement and returns at once; a later FETCh? does the waiting.
UnitResult Initiate(const CommandCall& call) {
    Instrument& instrument = call.instrument;
    if (std::optional<Error> error = CanStart(instrument)) return UnitResult::Fail(*error);
    instrument.StartMeasurement(call.session, false, false);
    return UnitResult::Done();
}

// With no own job, a failed measurement ends in kDataStale here.
UnitResult Fetch(const CommandCall& call) { return FetchRecord(call, 0); }

// READ? cannot wait for a *TRG: its line keeps every line that could send one waiting.
UnitResult Read(const CommandCall& call) {
    // CanStart comes first, so a running measurement reports kInitIgnored even when the trigger
    // source is BUS.
    if (std::optional<Error> error = CanStart(call.instrument)) return UnitResult::Fail(*error);
    if (call.instrument.State().triggerSource == TriggerSource::Bus)
        return UnitResult::Fail(kTriggerDeadlock, "READ? with TRIGger:SOURce BUS");
    return MeasureAndFetch(call, false);
}

UnitResult Abort(const CommandCall& call) {
    Instrument& instrument = call.instrument;
    const std::optional<Measurement>& running = instrument.Running();
    if (!running) return UnitResult::Done();
    // The job number is copied before Abort, which can empty the running measurement that this
    // reference points to.
    const uint64_t job = running->job;
    instrument.Abort();
    // When Abort ended the measurement at once, the unit is done; otherwise it waits for that
    // job's end.
    if (!instrument.Running()) return UnitResult::Done();
    return UnitResult::Await(WaitKind::MeasurementEnd, job);
}

UnitResult DataPoints(const CommandCall& call) {
    // The number of readings in memory, as an NR1 integer.
    return UnitResult::Answer(Nr1(static_cast<int64_t>(call.instrument.Memory().Count())));
}

// Each row pairs a header pattern with its id, two flags and a handler. Rows with a sixth entry
// (MEASure?, FETCh?, READ?) name the function that continues the unit after its wait.
constexpr TreeEntry kRows[] = {
    {"CONFigure[:SCALar]:VOLTage[:DC]", CommandId::ConfigureDc, true, false, ConfigureFunction<Function::DcVoltage>},
    {"CONFigure[:SCALar]:VOLTage:AC", CommandId::ConfigureAc, true, false, ConfigureFunction<Function::AcVoltage>},
    {"CONFigure[:SCALar]:VOLTage:ACDC", CommandId::ConfigureAcDc, true, false, ConfigureFunction<Function::AcDcVoltage>},
    {"CONFigure[:SCALar]:FREQuency", CommandId::ConfigureFrequency, true, false, ConfigureFunction<Function::Frequency>},
    {"CONFigure", CommandId::ConfigureQuery, false, true, ConfigureQuery},
    {"MEASure[:SCALar]:VOLTage[:DC]", CommandId::MeasureDc, false, true, MeasureFunction<Function::DcVoltage>, ResumeOwnFetch},
    {"MEASure[:SCALar]:VOLTage:AC", CommandId::MeasureAc, false, true, MeasureFunction<Function::AcVoltage>, ResumeOwnFetch},
    {"MEASure[:SCALar]:VOLTage:ACDC", CommandId::MeasureAcDc, false, true, MeasureFunction<Function::AcDcVoltage>, ResumeOwnFetch},
    {"MEASure[:SCALar]:FREQuency", CommandId::MeasureFrequency, false, true, MeasureFunction<Function::Frequency>, ResumeOwnFetch},
    {"ROUTe:SCAN", CommandId::RouteScan, true, true, RouteScan},
    {"INITiate[:IMMediate]", CommandId::Initiate, true, false, WithoutParameters<Initiate>},
    {"FETCh", CommandId::Fetch, false, true, WithoutParameters<Fetch>, ResumeFetch},
    {"READ", CommandId::Read, false, true, WithoutParameters<Read>, ResumeOwnFetch},
    {"ABORt", CommandId::Abort, true, false, WithoutParameters<Abort>},
    {"TRIGger[:SEQuence]:COUNt", CommandId::TriggerCount, true, true, TriggerCount},
    {"TRIGger[:SEQuence]:SOURce", CommandId::TriggerSourceChoice, true, true, TriggerSourceSetting},
    {"TRIGger[:SEQuence]:TIMer", CommandId::TriggerTimer, true, true, TriggerTimer},
    {"[SENSe]:SAMPle:COUNt", CommandId::SampleCount, true, true, SampleCount},
    {"DATA:POINts", CommandId::DataPoints, false, true, WithoutParameters<DataPoints>},
    {"DATA:REMove", CommandId::DataRemove, false, true, RemoveData},
    {"DATA:LAST", CommandId::DataLast, false, true, WithoutParameters<LastReading>},
    {"R", CommandId::ReadAndRemove, false, true, ReadAndRemove},
    {"FORMat:READing:UNCertainty", CommandId::FormatUncertainty, true, true, ReadingTag<&ReadingFormat::uncertainty>},
    {"FORMat:READing:CHANnel", CommandId::FormatChannel, true, true, ReadingTag<&ReadingFormat::channel>},
    {"FORMat:READing:TIME", CommandId::FormatTime, true, true, ReadingTag<&ReadingFormat::time>},
    {"CALCulate:AVERage:MINimum", CommandId::StatisticMinimum, false, true, WithoutParameters<Statistics<Statistic::Minimum>>},
    {"CALCulate:AVERage:MAXimum", CommandId::StatisticMaximum, false, true, WithoutParameters<Statistics<Statistic::Maximum>>},
    {"CALCulate:AVERage:AVERage", CommandId::StatisticMean, false, true, WithoutParameters<Statistics<Statistic::Mean>>},
    {"CALCulate:AVERage:SDEViation", CommandId::StatisticDeviation, false, true,
     WithoutParameters<Statistics<Statistic::Deviation>>},
    {"CALCulate:AVERage:COUNt", CommandId::StatisticCount, false, true, WithoutParameters<Statistics<Statistic::Count>>},
};

}  // namespace

// Hands out the table as a span over the static array.
std::span<const TreeEntry> MeasurementRows() { return kRows; }

}  // namespace z210::scpi
