// The series of a run: one per measured channel and value its type gives (DC, AC, frequency), as
// the window's value fields show them; the history and the statistics keep one column each.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "plot_record.h"

namespace z210::plots {

struct SeriesKey {
    size_t channelIndex = 0;  // into PlotRun::channels
    ValueKind kind = ValueKind::Dc;
};

// The values a channel gives: DC for DC, AC (and the frequency by the spectrum method) for AC,
// DC and AC for AC+DC; in the order DC, AC, frequency.
std::vector<ValueKind> KindsOf(int parameterType, ComputationMethod method);

// The reading's value of a kind, in V or Hz.
double ValueOf(const PlotReading& reading, ValueKind kind);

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
    explicit SeriesLayout(const PlotRun& run);

    const PlotRun& Run() const { return run_; }
    const std::vector<SeriesKey>& Series() const { return series_; }
    size_t ChannelCount() const { return run_.channels.size(); }
    // The series of a channel's kind, or -1 when its type does not give that kind.
    int SeriesOf(size_t channelIndex, ValueKind kind) const;
    // Some channel gives that kind.
    bool Gives(ValueKind kind) const;

private:
    PlotRun run_;
    std::vector<SeriesKey> series_;
    std::vector<std::array<int, kValueKindCount>> index_;
};

}  // namespace z210::plots
