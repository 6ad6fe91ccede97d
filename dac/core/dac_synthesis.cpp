#include "dac/core/dac_synthesis.h"

#include <algorithm>
#include <cmath>

namespace z210 {

namespace {

// The index arithmetic below is exact for indices below 2^21 within one segment.
constexpr size_t kSegmentSamples = size_t{1} << 20;

// sin(2 pi x) for |x| <= 0.25: the odd Taylor polynomial of degree 19 in x, whose remainder
// there is below 3e-16.
constexpr int kSineTerms = 10;
constexpr std::array<double, kSineTerms> kSineCoefficients = [] {
    constexpr long double kTwoPi = 6.283185307179586476925286766559L;
    std::array<double, kSineTerms> c{};
    long double term = kTwoPi;
    for (int k = 0; k < kSineTerms; ++k) {
        c[k] = static_cast<double>(term);
        term *= -kTwoPi * kTwoPi / ((2.0L * k + 2) * (2.0L * k + 3));
    }
    return c;
}();

// sin(2 pi x) for |x| <= 0.5 (a little more is fine): folded onto |x| <= 0.25 by
// sin(2 pi x) = sin(2 pi (+-0.5 - x)), which is exact in floating point.
inline double SinTwoPi(double x) {
    const double y = std::fabs(x) > 0.25 ? std::copysign(0.5, x) - x : x;
    const double z = y * y;
    double sum = kSineCoefficients[kSineTerms - 1];
    for (int k = kSineTerms - 2; k >= 0; --k) sum = sum * z + kSineCoefficients[k];
    return sum * y;
}

// x minus its nearest integer: exact for every finite x.
double Wrap(double x) { return x - std::nearbyint(x); }

// The integer nearest to x, for |x| < 2^51: exact, and plain additions keep a loop vectorisable.
inline double NearestInteger(double x) {
    constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
    return (x + kShift) - kShift;
}

// Cycles per sample as an unevaluated sum hi + lo, equal to the product that made it.
struct CycleRate {
    double hi = 0.0;
    double lo = 0.0;
};

CycleRate ExactProduct(double a, double b) {
    const double hi = a * b;
    return {hi, std::fma(a, b, -hi)};
}

// The phase of sample n in cycles, modulo whole cycles, in about [-0.5, 0.5]: n is split into
// two 32-bit halves and every partial product into its rounded value and its exact error, each
// reduced to its fraction of a cycle before they are added.
double PhaseAt(uint64_t n, CycleRate rate) {
    const auto high = static_cast<double>(n >> 32);
    const auto low = static_cast<double>(n & 0xFFFFFFFFu);
    const CycleRate a = ExactProduct(high, std::ldexp(rate.hi, 32));
    const CycleRate b = ExactProduct(high, std::ldexp(rate.lo, 32));
    const CycleRate c = ExactProduct(low, rate.hi);
    return Wrap(Wrap(a.hi) + Wrap(a.lo) + Wrap(b.hi) + Wrap(b.lo) + Wrap(c.hi) + Wrap(c.lo) + low * rate.lo);
}

// rate.hi split into a head with 32 significant bits, so that j * head is exact for j < 2^21,
// and the rest of the rate.
struct SplitRate {
    double head = 0.0;
    double tail = 0.0;
};

SplitRate SplitForIndex(CycleRate rate) {
    if (rate.hi == 0.0 || !std::isfinite(rate.hi)) return {rate.hi, rate.lo};
    const int exponent = std::ilogb(rate.hi);
    const double head = std::ldexp(std::trunc(std::ldexp(rate.hi, 31 - exponent)), exponent - 31);
    return {head, (rate.hi - head) + rate.lo};
}

// Samples j = 0 .. out.size() - 1 (fewer than 2^21) of a sine whose phase at j = 0 is `start`
// cycles and whose rate lies in [0, 0.5] cycles per sample.
void SineSegment(double start, SplitRate rate, double amplitude, double offset, std::span<double> out) {
    const auto count = static_cast<int32_t>(out.size());
    double* const samples = out.data();
    for (int32_t j = 0; j < count; ++j) {
        const double index = j;
        const double whole = index * rate.head;  // exact, below 2^20
        const double cycles = (whole - NearestInteger(whole)) + (index * rate.tail + start);
        samples[j] = SinTwoPi(cycles - NearestInteger(cycles)) * amplitude + offset;
    }
}

void Sine(const DacChannelSetup& setup, double dacFreqHz, uint64_t firstSample, std::span<double> out) {
    const double dtMs = 1000.0 / dacFreqHz;
    const CycleRate exact = ExactProduct(setup.sineFreqKHz, dtMs);
    // Whole cycles per sample change no sample: the rate is kept within half a cycle, and
    // non-negative, since sin is odd and the sign can go to the amplitude.
    CycleRate rate{Wrap(exact.hi), exact.lo};
    double amplitude = setup.amplitude;
    if (rate.hi < 0 || (rate.hi == 0 && rate.lo < 0)) {
        rate = {-rate.hi, -rate.lo};
        amplitude = -amplitude;
    }
    const SplitRate split = SplitForIndex(rate);
    for (size_t done = 0; done < out.size(); done += kSegmentSamples) {
        const std::span<double> segment = out.subspan(done, std::min(kSegmentSamples, out.size() - done));
        SineSegment(PhaseAt(firstSample + done, rate), split, amplitude, setup.offset, segment);
    }
}

std::string NoSignalText(int channel) {
    return "Не могу сформировать сигнал ЦАП для канала " + std::to_string(channel + 1) +
           ": неизвестный тип сигнала!";
}

}  // namespace

SynthesisResult SynthesizeChannel(const DacChannelSetup& setup, int channel, double dacFreqHz, uint64_t firstSample,
                                  std::span<double> out) {
    switch (setup.signalType) {
        case kConstantSignal:
            std::fill(out.begin(), out.end(), setup.constLevel);
            return {};
        case kSineSignal:
            Sine(setup, dacFreqHz, firstSample, out);
            return {};
        default:
            return {NoSignalText(channel)};
    }
}

}  // namespace z210
