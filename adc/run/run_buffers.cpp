/*
 * Allocates the buffers of one run for a record sized by SizeRecord and prepares the window the
 * measurement reads. MakeRunBuffers fills RunBuffers in order and stops at the first failed
 * allocation, with a text naming that buffer. The Sum method gets its window sum, moments and
 * block spectrum. The other methods get an FFT output buffer and an analyzer, plus a
 * windowed-channel buffer for Fit. A memory shortage becomes a failed StepResult instead of an
 * exception.
 */
#include "adc/run/run_buffers.h"

#include <algorithm>
#include <new>

#include "adc/run/acquisition_texts.h"
#include "adc/run/channel_split.h"
#include "adc/core/window_table.h"

namespace z210 {

namespace {

template <class T>
bool Allocate(std::unique_ptr<T[]>& buffer, size_t count) {
    // Nothrow new yields null instead of throwing; reset frees any buffer held before.
    buffer.reset(new (std::nothrow) T[count]);
    return buffer != nullptr;
}

// Only bad_alloc is caught here; any other exception propagates to the caller.
std::unique_ptr<BlockSpectrum> CreateBlocks(const WindowType& window, const double* w, uint32_t n) {
    try {
        return std::make_unique<BlockSpectrum>(window, w, n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<TSpectrumAnalyzer> CreateAnalyzer(uint32_t n, const std::atomic<bool>& terminated) {
    try {
        return std::make_unique<TSpectrumAnalyzer>(n, &terminated);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

StepResult MakeRunBuffers(const RecordSize& size, const std::atomic<bool>& terminated, RunBuffers& buffers) {
    const uint32_t n = size.samplesPerChannel;
    if (n == 0) return StepResult::Failure(kNoSampleText);
    if (!Allocate(buffers.rcvBuf, size.recordWords)) return StepResult::Failure(CannotAllocateText("rcv_buf"));
    if (!Allocate(buffers.adcData, size.recordWords)) return StepResult::Failure(CannotAllocateText("AdcData"));
    // L is derived as recordWords / n. For example, N=1000 and 3000 words give L=3, below
    // kSplitGroup, so the split needs one slot of 1000+24 doubles.
    if (!Allocate(buffers.adcDataPerChannel, ChannelSplitSize(n, size.recordWords / n)))
        return StepResult::Failure(CannotAllocateText("AdcDataPerChannel"));
    if (!Allocate(buffers.window, n)) return StepResult::Failure(CannotAllocateText("Window"));
    // When MakeWindow returns false, the window keeps this zero fill and windowSum, moments and
    // blocks are left unset; the step still succeeds.
    std::fill_n(buffers.window.get(), n, 0.0);

    buffers.quality.window = FindWindowType(kMeasurementWindowType);
    if (size.method == ComputationMethod::Sum) {
        WindowCoefficients coefficients;
        if (MakeWindow(kMeasurementWindowType, coefficients, buffers.window.get(), n, &terminated)) {
            buffers.windowSum = WindowSum(coefficients, n);
            buffers.quality.moments = MomentsOf(coefficients, n);
            buffers.blocks = CreateBlocks(*buffers.quality.window, buffers.window.get(), n);
            // A block spectrum is required only once the window has been made.
            if (!buffers.blocks) return StepResult::Failure(CannotAllocateText("BlockSpectrum"));
            buffers.quality.blocks = buffers.blocks.get();
        }
        return StepResult::Success();
    }
    // Only Fit needs the extra buffer for a windowed copy of the channel.
    if (size.method == ComputationMethod::Fit && !Allocate(buffers.windowedChannel, n))
        return StepResult::Failure(CannotAllocateText("WindowedChannel"));
    if (!Allocate(buffers.fftAdcDataPerChannel, n))
        return StepResult::Failure(CannotAllocateText("FftAdcDataPerChannel"));
    buffers.analyzer = CreateAnalyzer(n, terminated);
    // A failed construction and a failed SetLength give the same text.
    if (!buffers.analyzer || !buffers.analyzer->SetLength(n)) return StepResult::Failure(kCannotCreateAnalyzerText);
    if (buffers.analyzer->MakeWindow(buffers.window.get(), kMeasurementWindowType)) {
        buffers.windowPower = WindowPower(buffers.analyzer->Window());
        buffers.quality.moments = MomentsOf(buffers.analyzer->Window(), n);
    }
    return StepResult::Success();
}

}  // namespace z210
