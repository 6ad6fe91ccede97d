/*
 * Holds the eight cosine-sum tables, each with its D and H, and computes windows from them.
 * FindWindowType maps a 1-based type to its entry. FillWindow evaluates each value from cos t
 * alone in stop-checked chunks. WindowSum and WindowPower come straight from the coefficients.
 */
#include "adc/core/window_table.h"

#include <cmath>

namespace z210 {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Copies the listed coefficients into the fixed array and sets K to their count; the remaining
// entries stay 0.
WindowType Entry(std::initializer_list<double> c, uint32_t dcBins, uint32_t halfWidth) {
    WindowType type{{}, dcBins, halfWidth};
    type.coefficients.count = static_cast<uint16_t>(c.size());
    size_t k = 0;
    for (double value : c) type.coefficients.c[k++] = value;
    return type;
}

const std::array<WindowType, 8> kWindowTypes = {
    Entry({0.5, -0.5}, 2, 15),                                                        // Hann
    Entry({0.54, -0.46}, 3, 15),                                                      // Hamming
    Entry({0.42, -0.5, 0.08}, 3, 15),                                                 // Blackman
    Entry({0.4243800934609435, -0.4973406350967378, 0.07827927144231873}, 3, 15),     // Nuttall, 3 terms
    Entry({0.3635819267707608, -0.4891774371450171, 0.1365995139786921, -0.01064112210553003}, 4, 4),
    Entry({0.3232153788877343, -0.471492143957626, 0.1755341299601972, -0.02849699010614994,
           0.001261357088292677},
          5, 5),
    Entry({0.2712203605850388, -0.4334446123274422, 0.2180041228929303, -0.06578534329560609,
           0.01076186730534183, -0.0007700127105808265, 1.368088305992921e-05},
          7, 7),
    Entry({0.2384331152777942, -0.400554534864382, 0.2358242530472107, -0.09527918858383112,
           0.02537395516617152, -0.004152432907505835, 0.000368560416329818, -1.38435559391703e-05,
           1.161808358932861e-07},
          9, 9),
};

// One window value. Only cos t is evaluated; the harmonics follow from double-angle identities.
double WindowValue(const WindowCoefficients& w, uint32_t index, uint32_t n) {
    const double t = index * kTwoPi / n;
    double harmonic[9];
    harmonic[1] = std::cos(t);
    const double c = harmonic[1];
    // Each cos(k t) follows from 2 cos x cos y = cos(x + y) + cos(x - y); for example, cos 3t = 2
    // cos t cos 2t - cos t.
    harmonic[2] = 2 * c * c - 1;
    harmonic[3] = 2 * c * harmonic[2] - c;
    harmonic[4] = 2 * harmonic[2] * harmonic[2] - 1;
    harmonic[5] = 2 * harmonic[2] * harmonic[3] - c;
    harmonic[6] = 2 * harmonic[3] * harmonic[3] - 1;
    harmonic[7] = 2 * harmonic[3] * harmonic[4] - c;
    harmonic[8] = 2 * harmonic[4] * harmonic[4] - 1;
    double value = w.c[0];
    // Harmonics only go up to 8, so at most nine coefficients are used; each table entry has nine
    // or fewer.
    const int count = w.count < 9 ? w.count : 9;
    for (int k = 1; k < count; ++k) value += w.c[static_cast<size_t>(k)] * harmonic[k];
    return value;
}

}  // namespace

const WindowType* FindWindowType(int type) {
    if (type < 1 || type > static_cast<int>(kWindowTypes.size())) return nullptr;
    return &kWindowTypes[static_cast<size_t>(type - 1)];
}

bool FillWindow(double* w, uint32_t n, const WindowCoefficients& coefficients, const std::atomic<bool>* stop) {
    for (uint32_t from = 0; from < n; from += kWindowChunk) {
        if (stop && stop->load(std::memory_order_relaxed)) return false;
        // The last chunk ends at n. Example: n = 600000 gives chunks starting at 0, 262144 and
        // 524288, the last holding 75712 values.
        const uint32_t to = n - from < kWindowChunk ? n : from + kWindowChunk;
        for (uint32_t i = from; i < to; ++i) w[i] = WindowValue(coefficients, i, n);
    }
    return true;
}

bool MakeWindow(int type, WindowCoefficients& record, double* w, uint32_t n, const std::atomic<bool>* stop) {
    record = WindowCoefficients{};
    const WindowType* table = FindWindowType(type);
    if (!table) return false;
    record = table->coefficients;
    return FillWindow(w, n, record, stop);
}

// Over N samples each cos(k t) with k not a multiple of N sums to 0, which leaves N c0.
double WindowSum(const WindowCoefficients& coefficients, uint32_t n) { return n * coefficients.c[0]; }

double WindowPower(const WindowCoefficients& coefficients) {
    if (coefficients.count == 0) return 0.0;
    double power = coefficients.c[0] * coefficients.c[0];
    // Over a full period, cos^2(k t) averages 1/2 and products of different harmonics average 0,
    // for N large against the highest harmonic.
    for (int k = 1; k < coefficients.count; ++k)
        power += coefficients.c[static_cast<size_t>(k)] * coefficients.c[static_cast<size_t>(k)] / 2;
    return power;
}

}  // namespace z210
