/*
 * Wraps each device-library step of an acquisition run so that a non-OK return becomes a
 * StepResult carrying its report text. The steps share only the handle and the caller's buffers
 * and stop flag. ConfigureAdc keeps its own order: table, requested rates, coefficients, then the
 * read-back. ReceiveRecord and FlushInput poll the atomic stop flag between receives.
 */
#include "adc/run/acquisition_device.h"

#include <algorithm>
#include <cmath>

#include "adc/run/acquisition_texts.h"

namespace z210 {

namespace {

StepResult Check(int32_t result, const char* text) {
    return result == Z210_OK ? StepResult::Success() : StepResult::Failure(text);
}

}  // namespace

StepResult DisableAndStopStreams(Z210_HANDLE h) {
    // When disabling fails, the stop is not attempted and the report names the disable step.
    if (Z210_StreamsDisable(h, Z210_STREAMS_ALL) != Z210_OK) return StepResult::Failure(kCannotDisableStreamsText);
    return Check(Z210_StreamsStop(h), kCannotStopAcquisitionText);
}

StepResult StopStreams(Z210_HANDLE h) { return Check(Z210_StreamsStop(h), kCannotStopStreamsText); }

StepResult ConfigureAdc(Z210_HANDLE h, const AcquisitionSetup& setup, AdcRates& rates) {
    const auto& table = setup.channelTable;
    if (table.empty()) return StepResult::Failure(kNoChannelSelectedText);
    if (Z210_SetLChannelCount(h, static_cast<uint32_t>(table.size())) != Z210_OK)
        return StepResult::Failure(kCannotSetLChannelCountText);
    for (const LogicalChannelEntry& entry : table)
        Z210_SetLChannel(h, entry.logical, entry.physical, entry.modeCode, entry.rangeCode, entry.averaging);
    // rates starts as the requested values and is passed by pointer, so the rates the device sets,
    // and later the read-back, land in the caller's AdcRates.
    rates = {setup.adcFreq, setup.frameFreq};
    if (Z210_SetAdcFreq(h, &rates.adcFreq, &rates.frameFreq) != Z210_OK)
        return StepResult::Failure(kCannotSetAdcFreqText);
    // The pair index r is its position in setup.adcCoefs, and a failure names r in its text.
    for (uint32_t r = 0; r < setup.adcCoefs.size(); ++r) {
        const CoefPair& pair = setup.adcCoefs[r];
        if (Z210_SetAdcCoef(h, r, pair.scale, pair.offset) != Z210_OK)
            return StepResult::Failure(CannotSetAdcCoefText(r));
    }
    return Check(Z210_GetAdcFreq(h, &rates.adcFreq, &rates.frameFreq), kCannotGetAdcFreqText);
}

StepResult SetDacRate(Z210_HANDLE h, double& dacFreq) {
    return Check(Z210_SetOutFreq(h, &dacFreq), kCannotSetOutFreqText);
}

StepResult WriteSettings(Z210_HANDLE h) { return Check(Z210_Configure(h, 0), kCannotConfigureText); }

StepResult EnableStreams(Z210_HANDLE h, uint32_t mask) {
    return Check(Z210_StreamsEnable(h, mask), kCannotEnableStreamsText);
}

StepResult StartStreams(Z210_HANDLE h) { return Check(Z210_StreamsStart(h), kCannotStartStreamsText); }

uint32_t ReceiveBlockWords(double frameFreq, uint32_t lChannelCount) {
    // A tenth of a second of frames: 1000 Hz frames over 4 channels gives trunc(0.1 * 1000 * 4) =
    // 400 words.
    const double words = std::trunc(0.1 * frameFreq * lChannelCount);
    // Fewer words than one frame, zero, a negative count and NaN all fail this test and fall back
    // to one frame of lChannelCount words.
    if (!(words >= lChannelCount)) return lChannelCount;  // also a rate that is not a number
    // Clamped to the uint32_t maximum before the cast, so a huge rate cannot overflow.
    return words >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(words);
}

StepResult ReceiveRecord(Z210_HANDLE h, uint32_t* words, uint32_t total, uint32_t blockWords,
                         const std::atomic<bool>& terminated) {
    uint32_t received = 0;
    // Blocks are cut from total: 1000 words with blockWords 400 arrive as 400, 400, then 200.
    uint32_t block = std::min(blockWords, total);
    for (;;) {
        const int32_t n = Z210_Recv(h, words + received, block, kReceiveTimeoutMs);
        if (n < 0) return StepResult::Failure(kCannotReceiveText);
        if (n == 0) return StepResult::Failure(kNothingReceivedText);
        // A short block is a failure, not a partial read to continue.
        if (static_cast<uint32_t>(n) != block) return StepResult::Failure(kWrongCountReceivedText);
        received += block;
        if (received >= total) return StepResult::Success();
        // Only the last block can be shorter, because block never grows back.
        block = std::min(block, total - received);
        // The stop request is seen only after a whole block has arrived.
        if (terminated.load()) return StepResult::Success();
    }
}

StepResult DisableAdcStream(Z210_HANDLE h) {
    return Check(Z210_StreamsDisable(h, Z210_STREAM_ADC), kCannotDisableAdcStreamText);
}

StepResult EnableAdcStream(Z210_HANDLE h) {
    return Check(Z210_StreamsEnable(h, Z210_STREAM_ADC), kCannotEnableAdcStreamText);
}

StepResult ConvertRecord(Z210_HANDLE h, const uint32_t* words, double* volts, uint32_t count) {
    // converted goes in as the expected count and comes back as the number converted; any
    // difference is a failure.
    uint32_t converted = count;
    if (Z210_ProcessAdcData(h, words, volts, &converted, Z210_PROCESS_VOLTS) != Z210_OK || converted != count)
        return StepResult::Failure(kCannotProcessDataText);
    return StepResult::Success();
}

StepResult CheckLChannelCount(Z210_HANDLE h, uint32_t expected) {
    uint32_t count = 0;
    if (Z210_GetLChannelCount(h, &count) != Z210_OK) return StepResult::Failure(kCannotGetLChannelCountText);
    if (count != expected) return StepResult::Failure(kLChannelCountChangedText);
    return StepResult::Success();
}

StepResult FlushInput(Z210_HANDLE h, uint32_t* buffer, uint32_t count, const std::atomic<bool>& terminated) {
    for (;;) {
        // A zero timeout is passed, and an empty read ends the flush with success, whereas in
        // ReceiveRecord it is a failure.
        const int32_t n = Z210_Recv(h, buffer, count, 0);
        if (n < 0) return StepResult::Failure(kCannotFlushText);
        if (n == 0 || terminated.load()) return StepResult::Success();
    }
}

}  // namespace z210
