#include "series_layout.h"

#include "adc/core/measurement.h"

namespace z210::plots {

std::vector<ValueKind> KindsOf(int parameterType, ComputationMethod method) {
    switch (parameterType) {
        case kParameterDc: return {ValueKind::Dc};
        case kParameterAc:
            if (method == ComputationMethod::Fft) return {ValueKind::Ac, ValueKind::Frequency};
            return {ValueKind::Ac};
        case kParameterAcDc: return {ValueKind::Dc, ValueKind::Ac};
        default: return {};
    }
}

double ValueOf(const PlotReading& reading, ValueKind kind) {
    switch (kind) {
        case ValueKind::Ac: return reading.ac;
        case ValueKind::Dc: return reading.dc;
        case ValueKind::Frequency: return reading.frequency;
    }
    return 0.0;
}

const KindLabel& LabelOf(ValueKind kind) {
    static const std::array<KindLabel, kValueKindCount> kLabels{{
        {"AC", "мВ", 1000.0},
        {"DC", "мВ", 1000.0},
        {"Частота", "кГц", 0.001},
    }};
    return kLabels[static_cast<size_t>(kind)];
}

SeriesLayout::SeriesLayout(const PlotRun& run) : run_(run) {
    index_.assign(run.channels.size(), {-1, -1, -1});
    for (size_t c = 0; c < run.channels.size(); ++c) {
        for (const ValueKind kind : KindsOf(run.channels[c].parameterType, run.method)) {
            index_[c][static_cast<size_t>(kind)] = static_cast<int>(series_.size());
            series_.push_back({c, kind});
        }
    }
}

int SeriesLayout::SeriesOf(size_t channelIndex, ValueKind kind) const {
    return channelIndex < index_.size() ? index_[channelIndex][static_cast<size_t>(kind)] : -1;
}

bool SeriesLayout::Gives(ValueKind kind) const {
    for (const SeriesKey& key : series_)
        if (key.kind == kind) return true;
    return false;
}

}  // namespace z210::plots
