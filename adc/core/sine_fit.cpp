/*
 * Fits a sine with offset to a record by least squares. Each pass gathers, in one vectorised
 * sweep, the sums of the samples and of the model's columns at the current w. It solves the
 * three-parameter normal equations for a, b and c, then builds the four-parameter matrix with the
 * slope column in w and takes one Gauss-Newton step on w. Passes repeat until the step is small
 * against w's own uncertainty, or end when w leaves (0, pi). FewCycleStart finds a start for slow
 * tones by the same three-parameter solve on 256 block means over a grid of cycle counts.
 */
#include "adc/core/sine_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace z210 {

namespace {

template <size_t Size>
using Matrix = std::array<std::array<double, Size>, Size>;

// The inverse of a symmetric positive matrix by Gauss-Jordan with partial pivoting; false when it
// is singular to working precision.
template <size_t Size>
bool Invert(Matrix<Size> m, Matrix<Size>& inverse) {
    // m is taken by value and reduced to the identity in place, so the caller's matrix is
    // untouched; inverse starts as the identity and undergoes every row operation applied to m.
    for (size_t i = 0; i < Size; ++i)
        for (size_t j = 0; j < Size; ++j) inverse[i][j] = i == j ? 1.0 : 0.0;
    // The singularity threshold is relative to the largest entry of the original matrix, so
    // scaling every entry by the same factor does not change which matrices are refused.
    double largest = 0.0;
    for (const auto& row : m)
        for (double v : row) largest = std::max(largest, std::fabs(v));
    for (size_t col = 0; col < Size; ++col) {
        size_t pivot = col;
        for (size_t row = col + 1; row < Size; ++row)
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
        // Written with ! so that a pivot that is not a number also refuses the matrix.
        if (!(std::fabs(m[pivot][col]) > largest * 1e-14)) return false;
        std::swap(m[pivot], m[col]);
        std::swap(inverse[pivot], inverse[col]);
        const double scale = 1.0 / m[col][col];
        for (size_t j = 0; j < Size; ++j) {
            m[col][j] *= scale;
            inverse[col][j] *= scale;
        }
        // Clearing the column in every other row, above as well as below, leaves m as the identity
        // after the last column, so no back substitution is needed.
        for (size_t row = 0; row < Size; ++row) {
            if (row == col) continue;
            const double factor = m[row][col];
            if (factor == 0.0) continue;
            for (size_t j = 0; j < Size; ++j) {
                m[row][j] -= factor * m[col][j];
                inverse[row][j] -= factor * inverse[col][j];
            }
        }
    }
    return true;
}

template <size_t Size>
std::array<double, Size> Times(const Matrix<Size>& m, const std::array<double, Size>& v) {
    std::array<double, Size> out{};
    for (size_t i = 0; i < Size; ++i)
        for (size_t j = 0; j < Size; ++j) out[i] += m[i][j] * v[j];
    return out;
}

// The sums one pass at w collects, with t = n - (N - 1) / 2 (so the sum of t is 0): the samples
// against the model's columns, and the columns against each other.
struct PassSums {
    // The sin^2 sums are absent because FitSine derives them from the cos^2 sums with sin^2 = 1 -
    // cos^2.
    double xc = 0, xs = 0, txc = 0, txs = 0;
    double cc = 0, cs = 0, c = 0, s = 0, tcc = 0, tcs = 0, tc = 0, ts = 0, ttcc = 0, ttcs = 0;
};

enum Sum : size_t { kXc, kXs, kTxc, kTxs, kCc, kCs, kC, kS, kTcc, kTcs, kTc, kTs, kTtcc, kTtcs, kSums };

// Used for the samples left after the last full group of eight lanes.
void AddSample(double x, double c, double s, double t, std::array<double, kSums>& to) {
    const double xc = x * c, xs = x * s, cc = c * c, cs = c * s;
    to[kXc] += xc;
    to[kXs] += xs;
    to[kTxc] += t * xc;
    to[kTxs] += t * xs;
    to[kCc] += cc;
    to[kCs] += cs;
    to[kC] += c;
    to[kS] += s;
    to[kTcc] += t * cc;
    to[kTcs] += t * cs;
    to[kTc] += t * c;
    to[kTs] += t * s;
    to[kTtcc] += t * t * cc;
    to[kTtcs] += t * t * cs;
}

// One pass: eight phasors, one per lane, each turned by 8 w per step, so the lanes' sums run
// independently and the loop vectorises.
PassSums Pass(const double* __restrict x, uint32_t n, double omega) {
    constexpr uint32_t kLanes = 8;
    // t is centred so that its sum is zero, which FitSine relies on. Example: n = 8 gives middle
    // 3.5 and t from -3.5 to 3.5.
    const double middle = (static_cast<double>(n) - 1.0) / 2.0;
    double re[kLanes], im[kLanes], t[kLanes];
    // Lane L starts at sample L with the phasor re + i im = exp(i w t).
    for (uint32_t lane = 0; lane < kLanes; ++lane) {
        t[lane] = lane - middle;
        re[lane] = std::cos(omega * t[lane]);
        im[lane] = std::sin(omega * t[lane]);
    }
    const double stepRe = std::cos(omega * kLanes), stepIm = std::sin(omega * kLanes);
    double acc[kSums][kLanes] = {};
    uint32_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (uint32_t lane = 0; lane < kLanes; ++lane) {
            const double c = re[lane], s = im[lane], v = x[i + lane], tt = t[lane];
            const double xc = v * c, xs = v * s, cc = c * c, cs = c * s;
            acc[kXc][lane] += xc;
            acc[kXs][lane] += xs;
            acc[kTxc][lane] += tt * xc;
            acc[kTxs][lane] += tt * xs;
            acc[kCc][lane] += cc;
            acc[kCs][lane] += cs;
            acc[kC][lane] += c;
            acc[kS][lane] += s;
            acc[kTcc][lane] += tt * cc;
            acc[kTcs][lane] += tt * cs;
            acc[kTc][lane] += tt * c;
            acc[kTs][lane] += tt * s;
            acc[kTtcc][lane] += tt * tt * cc;
            acc[kTtcs][lane] += tt * tt * cs;
            // Multiplying by exp(i 8 w) moves the lane on to its next sample, eight further,
            // without a cos or sin per sample.
            re[lane] = c * stepRe - s * stepIm;
            im[lane] = c * stepIm + s * stepRe;
            t[lane] += kLanes;
        }
    }
    std::array<double, kSums> total{};
    for (size_t sum = 0; sum < kSums; ++sum)
        for (uint32_t lane = 0; lane < kLanes; ++lane) total[sum] += acc[sum][lane];
    // The remaining n mod 8 samples take cos and sin directly and are added into the combined
    // totals.
    for (; i < n; ++i) {
        const double tt = i - middle;
        AddSample(x[i], std::cos(omega * tt), std::sin(omega * tt), tt, total);
    }
    PassSums sums;
    sums.xc = total[kXc];
    sums.xs = total[kXs];
    sums.txc = total[kTxc];
    sums.txs = total[kTxs];
    sums.cc = total[kCc];
    sums.cs = total[kCs];
    sums.c = total[kC];
    sums.s = total[kS];
    sums.tcc = total[kTcc];
    sums.tcs = total[kTcs];
    sums.tc = total[kTc];
    sums.ts = total[kTs];
    sums.ttcc = total[kTtcc];
    sums.ttcs = total[kTtcs];
    return sums;
}

// The three-parameter normal matrix at one w: columns cos, sin, 1.
Matrix<3> ThreeParameterMatrix(const PassSums& p, double n) {
    // The sin-sin entry is n - sum cos^2, from sin^2 = 1 - cos^2.
    return {{{p.cc, p.cs, p.c}, {p.cs, n - p.cc, p.s}, {p.c, p.s, n}}};
}

}  // namespace

SineFit FitSine(const double* x, uint32_t n, double omegaStart, int maxPasses) {
    SineFit fit;
    // Fewer than 8 samples, or a start outside (0, pi) or not a number, give the default
    // unconverged result.
    if (n < 8 || !(omegaStart > 0) || !(omegaStart < M_PI)) return fit;
    double sumX = 0.0, sumXX = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        sumX += x[i];
        sumXX += x[i] * x[i];
    }
    const double count = n;
    // The sum of t^2 over the centred t in closed form; for N = 8 it is 42.
    const double sumTT = count * (count * count - 1.0) / 12.0;
    double omega = omegaStart;
    for (int pass = 0; pass < maxPasses; ++pass) {
        const PassSums p = Pass(x, n, omega);
        Matrix<3> inverse3;
        // a, b and c are the least-squares fit at the current w, so the residual is orthogonal to
        // the cos, sin and 1 columns.
        if (!Invert(ThreeParameterMatrix(p, count), inverse3)) return fit;
        const std::array<double, 3> along{p.xc, p.xs, sumX};
        const std::array<double, 3> abc = Times(inverse3, along);
        const double a = abc[0], b = abc[1], c = abc[2];
        // The fourth column d = t (b cos - a sin): the model's slope in w.
        const double tss = -p.tcc;  // sum of t sin^2 = sum of t - sum of t cos^2, and sum of t = 0
        // sum t^2 sin^2 = sum t^2 - sum t^2 cos^2.
        const double ttss = sumTT - p.ttcc;
        const double dc = b * p.tcc - a * p.tcs;
        const double ds = b * p.tcs - a * tss;
        const double d1 = b * p.tc - a * p.ts;
        const double dd = b * b * p.ttcc - 2 * a * b * p.ttcs + a * a * ttss;
        const double dx = b * p.txc - a * p.txs;
        const Matrix<4> normal{{{p.cc, p.cs, p.c, dc}, {p.cs, count - p.cc, p.s, ds}, {p.c, p.s, count, d1}, {dc, ds, d1, dd}}};
        Matrix<4> inverse4;
        if (!Invert(normal, inverse4)) return fit;
        // dr is the slope column against the residual. Because the residual is orthogonal to the
        // first three columns, the step's right-hand side is (0, 0, 0, dr), so the w component of
        // the Gauss-Newton step is inverse4[3][3] dr alone.
        const double dr = dx - a * dc - b * ds - c * d1;
        const double step = inverse4[3][3] * dr;
        // |x|^2 minus the fitted part's projection is the residual sum of squares of a
        // least-squares fit; clamped at 0 against rounding.
        const double residual = std::max(0.0, sumXX - (a * p.xc + b * p.xs + c * sumX));
        const double variance = residual / std::max(1.0, count - 4.0);
        const double omegaU = std::sqrt(variance * inverse4[3][3]);
        // The second test catches steps that move the phase by under 1e-12 radians over the whole
        // record, which matters when the residual is 0 and omegaU with it. The reported w is the
        // current one; this last step is not applied.
        if (std::fabs(step) <= 1e-3 * omegaU || std::fabs(step) * count < 1e-12) {
            fit.converged = true;
            fit.amplitude = std::hypot(a, b);
            fit.offset = c;
            fit.omega = omega;
            fit.residualVariance = variance;
            fit.omegaU = omegaU;
            fit.offsetU = std::sqrt(variance * inverse4[2][2]);
            // Propagated through sqrt(a^2 + b^2) with gradient (a, b) / A against the a, b block
            // of the covariance; at A = 0 the a entry alone stands in.
            const double amplitudeVariance =
                fit.amplitude > 0 ? (a * a * inverse4[0][0] + b * b * inverse4[1][1] + 2 * a * b * inverse4[0][1]) /
                                        (fit.amplitude * fit.amplitude)
                                  : inverse4[0][0];
            fit.amplitudeU = std::sqrt(variance * std::max(0.0, amplitudeVariance));
            return fit;
        }
        omega += step;
        if (!(omega > 0) || !(omega < M_PI)) return fit;
    }
    return fit;
}

double FewCycleStart(const double* x, uint32_t n) {
    constexpr uint32_t kBlocks = 256;
    // Fewer than two samples per block gives 0, the same as no start found.
    if (n < 2 * kBlocks) return 0.0;
    // Samples past 256 x length are left out. Example: n = 1000 gives length 3 and uses 768
    // samples.
    const uint32_t length = n / kBlocks;
    std::vector<double> means(kBlocks), times(kBlocks);
    for (uint32_t m = 0; m < kBlocks; ++m) {
        double sum = 0.0;
        for (uint32_t j = 0; j < length; ++j) sum += x[m * length + j];
        means[m] = sum / length;
        // Each mean sits at its block's centre in samples, so omega stays in radians per sample:
        // block 1 of length 3 sits at 4.
        times[m] = m * static_cast<double>(length) + (length - 1) / 2.0;
    }
    double bestOmega = 0.0, bestPower = 0.0;
    // 231 counts from 0.5 to 12; the small tolerance keeps 12 itself, which repeated addition of
    // 0.05 may overshoot by rounding.
    for (double cycles = 0.5; cycles <= 12.0 + 1e-9; cycles += 0.05) {
        const double omega = 2 * M_PI * cycles / n;
        Matrix<3> normal{};
        std::array<double, 3> along{};
        for (uint32_t m = 0; m < kBlocks; ++m) {
            const double column[3] = {std::cos(omega * times[m]), std::sin(omega * times[m]), 1.0};
            for (size_t i = 0; i < 3; ++i) {
                along[i] += column[i] * means[m];
                for (size_t j = 0; j < 3; ++j) normal[i][j] += column[i] * column[j];
            }
        }
        Matrix<3> inverse;
        if (!Invert(normal, inverse)) continue;
        const std::array<double, 3> abc = Times(inverse, along);
        // The fitted model's sum of squares, abc . along, which grows with how much of the block
        // means the fit explains.
        const double explained = abc[0] * along[0] + abc[1] * along[1] + abc[2] * along[2];
        // Only a strictly larger value replaces, so ties keep the lower count, and a grid where
        // nothing exceeds 0 returns 0.
        if (explained > bestPower) {
            bestPower = explained;
            bestOmega = omega;
        }
    }
    return bestOmega;
}

}  // namespace z210
