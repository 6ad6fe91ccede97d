// Why a chart has nothing to draw, in the words it shows centred in place of empty axes.
#pragma once

#include <string>

#include "series_layout.h"

namespace z210::plots {

// What the trend has of the value chosen.
struct TrendContent {
    bool run = false;           // a run has started since the program did
    bool kindGiven = false;     // some channel of the run gives the value chosen
    bool anyShown = false;      // some line of that value is shown
    bool anyRecord = false;     // the history holds a record
    bool anyValue = false;      // a shown line holds a value
};

// Empty when there is something to draw, else "нет данных: " and the reason.
std::string TrendGapText(const TrendContent& content, ValueKind kind);

// What the spectrum has.
struct SpectrumContent {
    bool run = false;
    bool spectrumMethod = false;  // the run transforms its records
    int channel = -1;             // the physical channel chosen, -1: the run measures none
    bool spectrum = false;        // a spectrum of it is at hand
};

std::string SpectrumGapText(const SpectrumContent& content);

}  // namespace z210::plots
