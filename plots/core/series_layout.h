// The series of a run: one per measured channel and value its type gives (DC, AC, frequency), as
// the window's value fields show them; the history and the statistics keep one column each, and
// take a record's values through the layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "instrument/reading.h"

namespace z210::plots {

enum class ValueKind : uint8_t { Ac, Dc, Frequency };
inline constexpr size_t kValueKindCount = 3;

struct SeriesKey {
    size_t channelIndex = 0;  // into RunDescription::channels
    ValueKind kind = ValueKind::Dc;
};

// The values a channel gives: DC for DC, AC (and the frequency by the spectrum method) for AC,
// DC and AC for AC+DC; in the order DC, AC, frequency.
std::vector<ValueKind> KindsOf(int parameterType, ComputationMethod method);

// The reading's value of a kind, in V or Hz; empty when the reading does not give it.
std::optional<double> ValueOf(const Reading& reading, ValueKind kind);

// How a kind is shown: its name, its unit and the factor from V or Hz to that unit.
struct KindLabel {
    std::string_view name;
    std::string_view unit;
    double scale;
};
const KindLabel& LabelOf(ValueKind kind);

class SeriesLayout {
public:
    SeriesLayout() = default;
    explicit SeriesLayout(const RunDescription& run);

    const RunDescription& Run() const { return run_; }
    const std::vector<SeriesKey>& Series() const { return series_; }
    size_t ChannelCount() const { return run_.channels.size(); }
    // The series of a channel's kind, or -1 when its type does not give that kind.
    int SeriesOf(size_t channelIndex, ValueKind kind) const;
    // Some channel gives that kind.
    bool Gives(ValueKind kind) const;

    // The record's reading of a run channel, found by its input; null when the record does not
    // measure it (its panel was unticked since the run started).
    const Reading* ReadingIn(const Record& record, size_t channelIndex) const;
    // A run channel's status in the record: NoSignal when the record does not measure it.
    ReadingStatus StatusIn(const Record& record, size_t channelIndex) const;
    // A series' value in the record, in V or Hz: NaN when the record does not measure the channel
    // or its reading does not give the value (an AC value or a frequency without a tone).
    double ValueIn(const Record& record, size_t series) const;
    // The value's standard uncertainty, NaN where the reading gives none.
    double UncertaintyIn(const Record& record, size_t series) const;

private:
    RunDescription run_;
    std::vector<SeriesKey> series_;
    std::vector<std::array<int, kValueKindCount>> index_;
};

}  // namespace z210::plots
