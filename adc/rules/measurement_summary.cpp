#include "adc/rules/measurement_summary.h"

#include <charconv>

namespace z210 {

namespace {

// A number with "." whatever the process's locale: fixed with the decimals given, or the shortest
// text that reads back as the same double (decimals < 0).
std::string Number(double value, int decimals) {
    char text[64];
    const auto result = decimals < 0 ? std::to_chars(text, text + sizeof text, value)
                                     : std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("?");
}

std::string MethodText(ComputationMethod method) {
    switch (method) {
        case ComputationMethod::Sum: return "sum (взвешенные суммы)";
        case ComputationMethod::Fft: return "fft (спектр)";
        case ComputationMethod::Fit: break;
    }
    return "fit (подбор синуса)";
}

std::string RecordText(const SummaryInput& input) {
    if (input.frameHz > 0 && input.samples > 0)
        return "запись " + Number(input.samples / input.frameHz, 3) + " с, N = " + std::to_string(input.samples);
    return "запись не короче " + Number(input.acquisitionTime, -1) + " с";
}

}  // namespace

std::string SummaryText(const SummaryInput& input) {
    return "Метод: " + MethodText(input.method) + " | " + RecordText(input) + " | AC: " +
           (input.amplitude == AmplitudeType::Rms ? "rms (СКЗ)" : "amp (амплитуда)");
}

}  // namespace z210
