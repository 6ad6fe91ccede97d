/*
 * Builds a figure's set-up lines from the run description. The first line holds the method and,
 * when known, the sample count and frame rate. Each channel's line holds its name, its range in
 * volts and its parameter type, with numbers written through NumberText.
 */
#include "figure_text.h"

#include "adc/core/measurement.h"
#include "z210_ranges.h"
#include "statistics_text.h"

namespace z210::plots {

namespace {

std::string MethodText(ComputationMethod method) {
    switch (method) {
        case ComputationMethod::Sum: return "sum (суммы)";
        case ComputationMethod::Fft: return "fft (спектральный)";
        case ComputationMethod::Fit: return "fit (подгонка синуса)";
    }
    // An enum value outside the three listed gives empty text.
    return {};
}

std::string TypeText(int parameterType) {
    switch (parameterType) {
        case kParameterDc: return "DC";
        case kParameterAc: return "AC";
        case kParameterAcDc: return "AC+DC";
        default: return "?";
    }
}

}  // namespace

std::string SetUpText(const RunDescription& run) {
    std::string text = "Метод: " + MethodText(run.method);
    // A zero sample count or frame rate leaves that part out, so such a run shows only the method.
    if (run.samples > 0) text += ", N = " + std::to_string(run.samples);
    // frameHz is in Hz; multiplying by 0.001 shows it in kHz.
    if (run.frameHz > 0) text += ", частота кадра " + NumberText(run.frameHz * 0.001) + " кГц";
    return text;
}

std::string ChannelSetUpText(const RunChannel& channel) {
    // The volts come from the range index through RangeVoltsOf; an unknown parameter type shows
    // "?".
    return ChannelName(channel.channel) + ": " + NumberText(RangeVoltsOf(channel.rangeIndex)) + " В, " +
           TypeText(channel.parameterType);
}

}  // namespace z210::plots
