// The words of an exported figure that come from the run: its set-up and each channel's.
#pragma once

#include <string>

#include "instrument/reading.h"

namespace z210::plots {

// "Метод: fft (спектральный), N = 16384, частота кадра 125 кГц".
std::string SetUpText(const RunDescription& run);
// "Канал 7: 2 В, AC+DC".
std::string ChannelSetUpText(const RunChannel& channel);

}  // namespace z210::plots
