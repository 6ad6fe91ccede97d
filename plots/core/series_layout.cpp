/*
 * The constructor numbers the run's series: for each channel in run order, the value kinds its
 * parameter type gives under the run's method, each numbered in turn. It also keeps a
 * channel-by-kind table of those numbers, with -1 where a kind is absent. ValueIn and
 * UncertaintyIn find a channel's reading in a record by its 1-based number, and give NaN where the
 * reading or value is missing.
 */
#include "series_layout.h"

#include <limits>

#include "adc/core/measurement.h"

namespace z210::plots {

std::vector<ValueKind> KindsOf(int parameterType, ComputationMethod method) {
    switch (parameterType) {
        case kParameterDc: return {ValueKind::Dc};
        case kParameterAc:
            // Frequency is given only for AC channels, and only when the method transforms the
            // record.
            if (TransformsRecord(method)) return {ValueKind::Ac, ValueKind::Frequency};
            return {ValueKind::Ac};
        case kParameterAcDc: return {ValueKind::Dc, ValueKind::Ac};
        default: return {};
    }
}

std::optional<double> ValueOf(const Reading& reading, ValueKind kind) {
    switch (kind) {
        case ValueKind::Ac: return reading.acVolts;
        case ValueKind::Dc: return reading.dcVolts;
        case ValueKind::Frequency: return reading.frequencyHz;
    }
    return std::nullopt;
}

const KindLabel& LabelOf(ValueKind kind) {
    static const std::array<KindLabel, kValueKindCount> kLabels{{
        {"AC", "мВ", 1000.0},
        {"DC", "мВ", 1000.0},
        {"Частота", "кГц", 0.001},
    }};
    // The table follows ValueKind's order (Ac, Dc, Frequency); the factor turns V into mV and Hz
    // into kHz.
    return kLabels[static_cast<size_t>(kind)];
}

SeriesLayout::SeriesLayout(const RunDescription& run) : run_(run) {
    // Example: a DC channel then an AC+DC channel give series 0 (Dc of channel 0), 1 (Dc of
    // channel 1) and 2 (Ac of channel 1); row 1 of index_ is then {2, 1, -1} in Ac, Dc, Frequency
    // order.
    index_.assign(run.channels.size(), {-1, -1, -1});
    for (size_t c = 0; c < run.channels.size(); ++c) {
        for (const ValueKind kind : KindsOf(run.channels[c].parameterType, run.method)) {
            index_[c][static_cast<size_t>(kind)] = static_cast<int>(series_.size());
            series_.push_back({c, kind});
        }
    }
}

int SeriesLayout::SeriesOf(size_t channelIndex, ValueKind kind) const {
    // An unknown channel index gives -1, as does a kind the channel lacks.
    return channelIndex < index_.size() ? index_[channelIndex][static_cast<size_t>(kind)] : -1;
}

bool SeriesLayout::Gives(ValueKind kind) const {
    for (const SeriesKey& key : series_)
        if (key.kind == kind) return true;
    return false;
}

const Reading* SeriesLayout::ReadingIn(const Record& record, size_t channelIndex) const {
    // Readings are looked up by the physical channel's 1-based number, not by position, so a
    // record without that channel gives null.
    return record.Find(run_.channels[channelIndex].channel + 1);
}

ReadingStatus SeriesLayout::StatusIn(const Record& record, size_t channelIndex) const {
    const Reading* reading = ReadingIn(record, channelIndex);
    // A channel missing from the record counts as no signal.
    return reading ? reading->status : ReadingStatus::NoSignal;
}

double SeriesLayout::ValueIn(const Record& record, size_t series) const {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    // series indexes series_ directly, with no range check.
    const SeriesKey& key = series_[series];
    const Reading* reading = ReadingIn(record, key.channelIndex);
    if (!reading) return kNone;
    return ValueOf(*reading, key.kind).value_or(kNone);
}

double SeriesLayout::UncertaintyIn(const Record& record, size_t series) const {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    const SeriesKey& key = series_[series];
    const Reading* reading = ReadingIn(record, key.channelIndex);
    if (!reading) return kNone;
    // Any kind other than Ac and Dc takes frequencyU.
    const std::optional<double>& u = key.kind == ValueKind::Ac   ? reading->acU
                                     : key.kind == ValueKind::Dc ? reading->dcU
                                                                 : reading->frequencyU;
    return u.value_or(kNone);
}

}  // namespace z210::plots
