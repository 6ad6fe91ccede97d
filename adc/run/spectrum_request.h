// What a view asks of each record's spectrum, in the one int the GUI thread writes and the
// acquisition reads once per record: none, a channel's spectrum to draw, or only that channel's
// transform kept (copied, nothing computed) for a display that is not shown now but may be.
#pragma once

namespace z210 {

inline constexpr int kNoSpectrum = -1;
inline constexpr int kKeepOnlyFlag = 0x100;

struct SpectrumRequest {
    int channel = kNoSpectrum;  // physical, 0-based; -1: none
    bool keepOnly = false;
};

constexpr int PackSpectrumRequest(int channel, bool drawn) {
    if (channel < 0 || channel >= kKeepOnlyFlag) return kNoSpectrum;
    return drawn ? channel : channel | kKeepOnlyFlag;
}

constexpr SpectrumRequest UnpackSpectrumRequest(int packed) {
    if (packed < 0) return {};
    return {packed & (kKeepOnlyFlag - 1), (packed & kKeepOnlyFlag) != 0};
}

}  // namespace z210
