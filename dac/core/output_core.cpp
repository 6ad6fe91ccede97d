/*
 * Runs one DAC output through ordered stages: a DAC check, then PrepareOutput for buffers, set-up
 * and DAC pairs, then WaitForAdcStreams polling the host, then StartOutput preloading the first
 * block, then a loop of blocks with an LED blink between them. Every stage returns false to stop.
 * Report and StopSilently record only the first ending in result_ and set aborted_, which Stopping
 * reads. nextSample_ carries the run's sample index across blocks, so the sine continues without a
 * jump.
 */
#include "dac/core/output_core.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <span>
#include <utility>

namespace z210 {

namespace {

constexpr double kChunkSeconds = 0.1;
constexpr uint32_t kPrepareFlags = Z210_PREPARE_VOLTS | Z210_PREPARE_CALIBRATE;

template <class T>
std::unique_ptr<T[]> Allocate(size_t count) {
    // The nothrow form yields null instead of throwing, so each caller turns a null into its own
    // report.
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

}  // namespace

DacOutput::DacOutput(DacRunSnapshot snapshot, OutputHost& host) : snapshot_(std::move(snapshot)), host_(host) {}

OutputResult DacOutput::Run() {
    try {
        Execute();
    } catch (...) {
        // An exception after an earlier failure keeps that first message, because Report ignores
        // later calls.
        Report(kOutputExceptionText);
    }
    return result_;
}

void DacOutput::Execute() {
    if (!snapshot_.deviceHasDac) {
        result_.end = OutputEnd::NoDac;
        return;
    }
    // A stop request or a failed preparation leaves result_ at its Terminated default or at the
    // failure's report.
    if (host_.TerminationRequested() || !PrepareOutput()) return;
    if (streamMask_ == 0) {
        result_.end = OutputEnd::NothingToOutput;
        // It is raised even with nothing to send, so the acquisition side may start.
        host_.RaiseDacPreloaded(true);
        return;
    }
    if (!WaitForAdcStreams()) return;
    const bool started = StartOutput();
    // It is raised whether or not the preload succeeded; the argument tells which.
    host_.RaiseDacPreloaded(started);
    if (!started) return;
    while (!Stopping()) {
        if (!OutputBlock() || Stopping()) break;
        host_.SetLed(false);
        // The LED goes dark for kLifeSignalPause after each block, giving a visible blink while
        // output goes on.
        host_.Sleep(kLifeSignalPause);
        host_.SetLed(true);
    }
}

bool DacOutput::PrepareOutput() {
    // Channels count only while "ЦАП" is checked. streamMask_ and channelCount_ grow together, so
    // the send buffer holds channelCount_ words per sample.
    if (snapshot_.dacChecked) {
        if (snapshot_.channels[0].enabled) {
            streamMask_ |= Z210_STREAM_DAC1;
            ++channelCount_;
            dac1_ = Allocate<double>(kDacBlockSamples);
            if (!dac1_) return Report("Не могу выделить память под DAC1!");
        }
        if (snapshot_.channels[1].enabled) {
            streamMask_ |= Z210_STREAM_DAC2;
            ++channelCount_;
            dac2_ = Allocate<double>(kDacBlockSamples);
            if (!dac2_) return Report("Не могу выделить память под DAC2!");
        }
    }
    if (streamMask_ == 0) return true;
    // Example: both channels on give 2 * 1048576 = 2097152 words.
    sendBuffer_ = Allocate<uint32_t>(size_t{kDacBlockSamples} * static_cast<size_t>(channelCount_));
    if (!sendBuffer_) return Report("Не могу выделить память под передаваемый буфер!");

    const std::optional<DacSetup> setup = ReadDacSetup(snapshot_);
    if (!setup) return Report(kOutputExceptionText);
    setup_ = *setup;

    // Both DAC pairs are written, including the pair of a channel that is off.
    for (uint32_t c = 0; c < 2; ++c) {
        const CoefPair& pair = snapshot_.dacCodeCoef[c];
        if (Z210_SetDacCoef(snapshot_.device, c, pair.scale, pair.offset) != 0)
            return Report("Не могу установить корр.коэф. ЦАП для канала " + std::to_string(c) + " !");
    }
    return true;
}

bool DacOutput::WaitForAdcStreams() {
    while (!host_.AdcStreamsReady()) {
        if (host_.TerminationRequested()) return false;
        host_.Sleep(host_.HandshakePoll());
    }
    // A stop request that arrives together with readiness still wins.
    return !host_.TerminationRequested();
}

// The preload: the first block goes to the device before the streams start.
bool DacOutput::StartOutput() {
    if (Z210_PreloadStart(snapshot_.device) != 0) return Report("Не могу выполнить функцию Z210_PreloadStart()!");
    // A stop request right after the preload skips the first block but returns true, so the main
    // loop then ends at once.
    return host_.TerminationRequested() || OutputBlock();
}

bool DacOutput::OutputBlock() { return SynthesizeBlock() && (host_.TerminationRequested() || SendBlock()); }

// Both channels from the same sample index of the run. Returns true also when a stop request cut
// it short after the first channel (nothing is prepared or sent then).
bool DacOutput::SynthesizeBlock() {
    const std::array<double*, 2> blocks{dac1_.get(), dac2_.get()};
    for (int c = 0; c < 2; ++c) {
        if (c == 1 && host_.TerminationRequested()) return true;
        if (!blocks[c]) continue;
        const SynthesisResult result = SynthesizeChannel(setup_.channels[c], c, setup_.dacFreqHz, nextSample_,
                                                         std::span<double>(blocks[c], kDacBlockSamples));
        if (!result.Ok()) return Report(result.error);
    }
    // Both channels were synthesised from the same nextSample_ before it advances, keeping them on
    // one time base.
    nextSample_ += kDacBlockSamples;
    // A channel that is off passes a null buffer here.
    if (Z210_PrepareData(snapshot_.device, dac1_.get(), dac2_.get(), nullptr, kDacBlockSamples, kPrepareFlags,
                         sendBuffer_.get()) != 0)
        return Report("Не могу выполнить функцию Z210_PrepareData()!");
    return true;
}

bool DacOutput::SendBlock() {
    const uint32_t total = kDacBlockSamples * static_cast<uint32_t>(channelCount_);
    // 0.1 s of output, truncated; never more than the block holds.
    const double wordsPerChunk = channelCount_ * kChunkSeconds * setup_.dacFreqHz;
    // Example: two channels at 100000 Hz give 2 * 0.1 * 100000 = 20000 words per call; a rate
    // whose chunk would exceed the block sends the whole block in one call.
    uint32_t chunk = wordsPerChunk >= total ? total : wordsPerChunk > 0 ? static_cast<uint32_t>(wordsPerChunk) : 0;
    uint32_t sent = 0;
    const uint32_t* position = sendBuffer_.get();
    for (;;) {
        const int32_t n = Z210_Send(snapshot_.device, position, chunk, kSendTimeoutMs);
        if (n < 0) return Report("Не могу передать данные в модуль!");
        if (n == 0) return ShortSend(true);
        if (static_cast<uint32_t>(n) != chunk) return ShortSend(false);
        sent += chunk;
        if (sent >= total) return true;
        position += chunk;
        // The last chunk shrinks to what is left: with a total of 2097152 and chunks of 20000, the
        // last call sends 2097152 - 104 * 20000 = 17152 words.
        chunk = std::min(chunk, total - sent);
        if (host_.TerminationRequested()) return true;
    }
}

// The device took fewer words than offered: an error while its streams of this output are still
// enabled, the end of the run (silently) once the acquisition side has disabled them.
bool DacOutput::ShortSend(bool nothingSent) {
    uint32_t streams = 0;
    // Only a stream of this output still enabled makes the short send an error.
    if (Z210_GetEnabledStreams(snapshot_.device, &streams) != 0)
        return Report("Не могу получить статусы синхронных потоков!");
    if (streams & streamMask_)
        return Report(nothingSent ? "Не передано ни одного отсчёта в модуль!"
                                  : "Передано неправильное кол-во данных в модуль!");
    return StopSilently();
}

bool DacOutput::Stopping() const { return aborted_ || host_.TerminationRequested(); }

bool DacOutput::Report(std::string_view text) {
    // Only the first ending is kept; later calls just leave aborted_ set.
    if (!aborted_) result_ = {OutputEnd::Failed, std::string(text)};
    aborted_ = true;
    return false;
}

bool DacOutput::StopSilently() {
    if (!aborted_) result_ = {OutputEnd::StreamsDisabled, {}};
    aborted_ = true;
    return false;
}

}  // namespace z210
