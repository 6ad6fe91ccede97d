// The computation method and the amplitude type of the multimeter. The settings file holds them as
// text; they become these values where the file is read, and the numerical code takes only these.
#pragma once

#include <string_view>

namespace z210 {

// Fit: the four-parameter sine fit started from the spectrum method, for the console programs; the
// settings file never selects it.
enum class ComputationMethod { Sum, Fft, Fit };
enum class AmplitudeType { Rms, Amplitude };

// The methods whose record is a power of two that is transformed.
constexpr bool TransformsRecord(ComputationMethod method) { return method != ComputationMethod::Sum; }
// "fft" selects the spectrum method; any other text, "sum" included, the sum method.
constexpr ComputationMethod ComputationMethodFromText(std::string_view text) {
    return text == "fft" ? ComputationMethod::Fft : ComputationMethod::Sum;
}

// "rms" keeps RMS values; any other text, "amp" included, asks for amplitudes.
constexpr AmplitudeType AmplitudeTypeFromText(std::string_view text) {
    return text == "rms" ? AmplitudeType::Rms : AmplitudeType::Amplitude;
}

}  // namespace z210
