/*
 * Each Look sums the record's windowed samples per block, transforms the 2048 sums and reads the
 * noise floor from their upper bins. It then compares the record's DC bins with what a constant of
 * 1 gives, which the constructor works out once from the window.
 */
#include "adc/core/block_spectrum.h"

#include <algorithm>
#include <cmath>

#include "adc/core/reading_quality.h"

namespace z210 {

// blockLength is ceil(n / 2048) and blockCount is ceil(n / blockLength). For example, n = 10000
// gives 2000 blocks of 5, so sums_ past blockCount stays zero and pads the transform.
BlockSpectrum::BlockSpectrum(const WindowType& window, const double* w, uint32_t n)
    : window_(window),
      n_(n),
      blockLength_(std::max<uint32_t>(1, (n + kBlocks - 1) / kBlocks)),
      blockCount_((n + blockLength_ - 1) / blockLength_),
      transform_(kBlocks),
      sums_(kBlocks, 0.0),
      spectrum_(kBlocks),
      powers_(kBlocks / 2) {
    // The window summed per block is what a constant of 1 leaves in each block.
    std::vector<double> windowSums(kBlocks, 0.0);
    for (uint32_t m = 0; m < blockCount_; ++m)
        for (uint32_t i = m * blockLength_; i < std::min(n_, (m + 1) * blockLength_); ++i) windowSums[m] += w[i];
    DcBinsOf(windowSums, constant_);
}

uint32_t BlockSpectrum::DcBinCount() const { return std::min<uint32_t>(window_.dcBins, kMaxWindowCoefficients); }

void BlockSpectrum::DcBinsOf(const std::vector<double>& v, std::complex<double>* bins) const {
    for (uint32_t k = 0; k < DcBinCount(); ++k) {
        const double turn = -2.0 * M_PI * k / n_;
        const std::complex<double> step = std::polar(1.0, turn * blockLength_);
        std::complex<double> phasor = std::polar(1.0, turn * (blockLength_ - 1) / 2.0), sum = 0.0;
        // Each full block sits at its middle, (L - 1) / 2 + m L, so consecutive blocks are one
        // phase step of L samples apart. The last block may be shorter, so it is placed at its own
        // middle below.
        for (uint32_t m = 0; m + 1 < blockCount_; ++m, phasor *= step) sum += v[m] * phasor;
        const uint32_t lastFirst = (blockCount_ - 1) * blockLength_;
        sum += v[blockCount_ - 1] * std::polar(1.0, turn * (lastFirst + (n_ - 1 - lastFirst) / 2.0));
        bins[k] = sum;
    }
}

BlockSpectrum::View BlockSpectrum::Look(const double* x, const double* w) {
    View view;
    for (uint32_t m = 0; m < blockCount_; ++m) {
        const uint32_t first = m * blockLength_, last = std::min(n_, first + blockLength_);
        double sum = 0.0;
        for (uint32_t i = first; i < last; ++i) sum += x[i] * w[i];
        sums_[m] = sum;
    }
    transform_.Transform(sums_.data(), spectrum_.data());
    // The noise floor: the bins above the DC region, without the strongest one's neighbourhood.
    const uint32_t half = kBlocks / 2, from = 2 * window_.dcBins, guard = 2 * window_.halfWidth;
    uint32_t peak = from;
    double peakPower = -1.0;
    for (uint32_t k = from; k < half; ++k) {
        const double p = spectrum_[k] * spectrum_[k] + spectrum_[half + k] * spectrum_[half + k];
        if (p > peakPower) {
            peakPower = p;
            peak = k;
        }
    }
    uint32_t count = 0;
    for (uint32_t k = from; k < half; ++k) {
        // Writing the test as k + guard >= peak keeps the unsigned subtraction from wrapping. Bins
        // peak - guard through peak + guard are left out.
        if (k + guard >= peak && k <= peak + guard) continue;
        powers_[count++] = spectrum_[k] * spectrum_[k] + spectrum_[half + k] * spectrum_[half + k];
    }
    view.noiseBins = count;
    std::complex<double> dcBins[kMaxWindowCoefficients];
    DcBinsOf(sums_, dcBins);
    double largest = peakPower;
    for (uint32_t k = 0; k < DcBinCount(); ++k) largest = std::max(largest, std::norm(dcBins[k]));
    // The floor is kept at least 1e-24 of the largest bin's power, so a strong tone's rounding is
    // not read as a zero floor. Fewer than 16 bins give NaN.
    view.noiseBinPower = AtLeastRounding(NoiseBinPowerOf(powers_.data(), count), largest);
    view.toneInDcBins = ToneInDcBins(dcBins, constant_, DcBinCount(), view.noiseBinPower);
    view.dcResidual = DcBinsResidual(dcBins, constant_, DcBinCount());
    return view;
}

}  // namespace z210
