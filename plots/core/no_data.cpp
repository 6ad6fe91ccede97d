/*
 * Checks the content flags in a fixed order and returns the first unmet one as the reason. Each
 * check assumes the ones before it passed, so the broadest cause is reported: a program that never
 * ran says only that. Empty text means the chart has something to draw.
 */
#include "no_data.h"


namespace z210::plots {

namespace {

const std::string kNoData = "нет данных: ";

std::string KindWord(ValueKind kind) {
    switch (kind) {
        case ValueKind::Ac: return "AC";
        case ValueKind::Dc: return "DC";
        case ValueKind::Frequency: return "частоту";
    }
    return {};
}

}  // namespace

std::string TrendGapText(const TrendContent& content, ValueKind kind) {
    if (!content.run) return kNoData + "измерение ещё не запускалось";
    if (!content.kindGiven) return kNoData + "ни один канал не измеряет " + KindWord(kind);
    if (!content.anyShown) return kNoData + "все каналы скрыты";
    if (!content.anyRecord) return kNoData + "записей ещё нет";
    if (!content.anyValue) return kNoData + "у показанных каналов нет значений (нет сигнала)";
    return {};
}

std::string SpectrumGapText(const SpectrumContent& content) {
    if (!content.run) return kNoData + "измерение ещё не запускалось";
    if (!content.spectrumMethod) return kNoData + "спектр строится только спектральным методом расчёта (fft)";
    if (content.channel < 0) return kNoData + "ни один канал не измеряется";
    // The channel number is shown 1-based, as on the panels: channel 6 reads as 7.
    if (!content.spectrum) return kNoData + "записи со спектром канала " + std::to_string(content.channel + 1) + " ещё нет";
    return {};
}

}  // namespace z210::plots
