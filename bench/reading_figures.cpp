// The readings' uncertainties against the truth: for each method and each signal of the table,
// over many records (default 1000, N = 16384; `reading_figures RECORDS N`), the share of records
// whose +-2u holds the truth, the mean u over the spread, the spread over the Cramer-Rao bound
// (from the exact Fisher matrix of the four-parameter sine), the mean error in spreads and the
// share of each status. Run by hand.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "reading_trials.h"

namespace {

using z210::ReadingDomain;
using z210::trials::Figures;
using z210::trials::Method;
using z210::trials::Signal;

struct Case {
    std::string name;
    Signal signal;
};

// The Cramer-Rao bounds (standard deviations) of DC, RMS value and frequency in Hz.
std::array<double, 3> Bounds(const Signal& s, uint32_t n, double frameHz) {
    // Without a sine only DC can be estimated, and its bound is that of a mean of n samples, noise
    // / sqrt(n): noise 1e-3 with n = 16384 gives 1e-3 / 128 = 7.8e-6. RMS and frequency get NaN,
    // which Print skips.
    if (s.amplitude == 0) return {s.noise / std::sqrt(n), NAN, NAN};
    // Angular frequency in radians per sample: 200 cycles over 16384 samples gives 2π·200 / 16384
    // ≈ 0.0767.
    const double omega = 2 * M_PI * s.cycles / n;
    double f[4][4] = {};
    for (uint32_t i = 0; i < n; ++i) {
        // Derivatives of A·cos(ωt + φ) + dc at φ = 0, with respect to amplitude, phase, DC and ω
        // in that order. Summing their outer products gives the Fisher matrix times sigma squared.
        const double t = i, g[4] = {std::cos(omega * t), -s.amplitude * std::sin(omega * t), 1.0,
                                    -s.amplitude * t * std::sin(omega * t)};
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b) f[a][b] += g[a] * g[b];
    }
    // Invert the 4x4 Fisher matrix (times sigma^2) by Gauss-Jordan.
    double inv[4][4] = {};
    for (int i = 0; i < 4; ++i) inv[i][i] = 1.0;
    // Partial pivoting: the row with the largest magnitude in column c is swapped up before
    // dividing by the pivot.
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(f[r][c]) > std::fabs(f[p][c])) p = r;
        for (int j = 0; j < 4; ++j) {
            std::swap(f[p][j], f[c][j]);
            std::swap(inv[p][j], inv[c][j]);
        }
        const double d = f[c][c];
        for (int j = 0; j < 4; ++j) {
            f[c][j] /= d;
            inv[c][j] /= d;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            const double m = f[r][c];
            for (int j = 0; j < 4; ++j) {
                f[r][j] -= m * f[c][j];
                inv[r][j] -= m * inv[c][j];
            }
        }
    }
    const double v = s.noise * s.noise;
    // The inverse's diagonal times sigma squared gives the variances. Entry 2 is DC. Entry 0 is
    // the amplitude, halved because RMS = A / √2. Entry 3 is ω per sample, which frameHz / (2π)
    // turns into Hz.
    return {std::sqrt(v * inv[2][2]), std::sqrt(v * inv[0][0] / 2), std::sqrt(v * inv[3][3]) * frameHz / (2 * M_PI)};
}

// One value's columns: coverage, mean u over spread (near 1 when u matches the scatter), spread
// over the bound when the bound is finite, and the mean error in spreads (the bias).
void Print(const char* what, const Figures::Value& v, double bound) {
    if (v.count == 0) {
        std::printf(" | %-4s -", what);
        return;
    }
    // A zero spread gives NaN here, since the ratio is undefined.
    std::printf(" | %-4s cov %5.1f%% u/sd %4.2f", what, 100 * v.covered, v.spread > 0 ? v.meanU / v.spread : NAN);
    if (std::isfinite(bound)) std::printf(" sd/crb %4.2f", v.spread / bound);
    std::printf(" err/sd %+5.2f", v.spread > 0 ? v.meanError / v.spread : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric argument makes atoi return 0.
    const int records = argc > 1 ? std::atoi(argv[1]) : 1000;
    const uint32_t n = argc > 2 ? static_cast<uint32_t>(std::atoi(argv[2])) : 16384;
    // A tone at 200.3 cycles with a second tone of amplitude 0.1 at 731.7 cycles added.
    auto second = z210::trials::SineAt(200.3, 40);
    second.secondAmplitude = 0.1;
    second.secondCycles = 731.7;
    Signal dcOnly, noiseOnly;
    dcOnly.dc = 1.0;
    dcOnly.noise = 1e-3;
    noiseOnly.noise = 1e-2;
    const std::vector<Case> cases = {
        {"60 dB, on a bin", z210::trials::SineAt(200, 60)},
        {"40 dB, on a bin", z210::trials::SineAt(200, 40)},
        {"20 dB, on a bin", z210::trials::SineAt(200, 20, 0.5)},
        {"40 dB, bin edge", z210::trials::SineAt(200.5, 40)},
        {"40 dB, 12.3 cycles", z210::trials::SineAt(12.3, 40, -0.2)},
        {"DC 1 V", dcOnly},
        {"-20 dB", z210::trials::SineAt(200.3, -20)},
        {"-30 dB", z210::trials::SineAt(200.3, -30)},
        {"noise only", noiseOnly},
        {"0.7 cycles", z210::trials::SineAt(0.7, 40, -0.2)},
        {"1.3 cycles", z210::trials::SineAt(1.3, 40, -0.2)},
        {"2.3 cycles", z210::trials::SineAt(2.3, 40, -0.2)},
        {"5.3 cycles", z210::trials::SineAt(5.3, 40, -0.2)},
        {"Nyquist - 3.3 bins", z210::trials::SineAt(n / 2 - 3.3, 40)},
        {"second tone -20 dBc", second},
    };
    std::printf("N = %u, %d records per case\n", n, records);
    for (const Method method : {Method::Sum, Method::Spectrum, Method::Fit}) {
        // Each method gets its own Rig for this n, and every case is run through it.
        z210::trials::Rig rig(method, n);
        for (const Case& c : cases) {
            const Figures f = rig.Run(c.signal, records);
            const auto bounds = Bounds(c.signal, n, z210::trials::Rig::kFrameHz);
            // Status shares as percentages; fit-fallback adds the two fit statuses together.
            std::printf("%-8s %-20s ok %5.1f%% no-signal %5.1f%% few-cycles %5.1f%% band-edge %5.1f%% fit-fallback %5.1f%%",
                        z210::trials::MethodName(method), c.name.c_str(), 100 * f.Share(ReadingDomain::Valid),
                        100 * f.Share(ReadingDomain::NoTone), 100 * f.Share(ReadingDomain::FewCycles),
                        100 * f.Share(ReadingDomain::BandEdge),
                        100 * (f.Share(ReadingDomain::FitNoConvergence) + f.Share(ReadingDomain::FitResidual)));
            Print("DC", f.dc, bounds[0]);
            Print("AC", f.ac, bounds[1]);
            Print("Hz", f.frequency, bounds[2]);
            std::printf("\n");
        }
    }
    return 0;
}
