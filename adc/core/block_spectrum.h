// The sum method's look at the record's spectrum without transforming all of it: the windowed
// samples summed in at most 2048 consecutive blocks. Block sums of white noise stay white with the
// same power per bin (sigma^2 times the sum of w^2), so a short transform of them gives the noise
// floor; the DC bins, which only a slow tone reaches, come from the block sums at the blocks'
// middles, and are compared with what a constant gives through the same blocks. A tone near a
// multiple of the blocks' rate folds into them too, weakened some 46 dB by the blocks' null:
// the caller weighs the residual against the AC power. Made once per run (it owns its transform and buffers); not for concurrent use.
#pragma once

#include <complex>
#include <cstdint>
#include <memory>
#include <vector>

#include "adc/core/real_fft.h"
#include "adc/core/window_table.h"

namespace z210 {

class BlockSpectrum {
public:
    static constexpr uint32_t kBlocks = 2048;

    // For records of n samples under the window values w of `window`; throws std::bad_alloc.
    BlockSpectrum(const WindowType& window, const double* w, uint32_t n);

    struct View {
        double noiseBinPower = 0.0;  // E|F_k|^2 of the noise, NaN when it cannot be told
        uint32_t noiseBins = 0;      // how many bins the noise power was read from
        bool toneInDcBins = false;   // more than a constant and noise in the DC bins
        double dcResidual = 0.0;     // the power of that more
    };
    // Looks at n samples x under the window values w.
    View Look(const double* x, const double* w);

private:
    // The DC bins of the block sums v, each block taken at its middle.
    uint32_t DcBinCount() const;
    void DcBinsOf(const std::vector<double>& v, std::complex<double>* bins) const;

    WindowType window_;
    uint32_t n_;
    uint32_t blockLength_;
    uint32_t blockCount_;
    RealFft transform_;
    std::vector<double> sums_, spectrum_, powers_;
    // What a constant of 1 gives in those DC bins, through the same blocks.
    std::complex<double> constant_[kMaxWindowCoefficients];
};

}  // namespace z210
