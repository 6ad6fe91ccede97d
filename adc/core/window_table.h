// The cosine-sum windows: w[n] = c0 + c1 cos t + ... + c(K-1) cos((K-1) t), t = 2 pi n / N, with
// the bin counts the spectrum measurement uses with each.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace z210 {

inline constexpr int kMaxWindowCoefficients = 32;
// The window every measurement uses.
inline constexpr int kMeasurementWindowType = 6;
// Window values are computed in chunks of this many, with a stop check before each.
inline constexpr uint32_t kWindowChunk = 262144;

struct WindowCoefficients {
    uint16_t count = 0;  // K; 0 while no window is made
    std::array<double, kMaxWindowCoefficients> c{};
};

struct WindowType {
    WindowCoefficients coefficients;
    uint32_t dcBins;     // D
    uint32_t halfWidth;  // H
};

// Types 1 to 8; null for any other type.
const WindowType* FindWindowType(int type);

// Fills w[0..n-1] from the coefficients, chunk by chunk; when stop is set before a chunk it ends
// there (false) and the rest of w keeps its contents.
bool FillWindow(double* w, uint32_t n, const WindowCoefficients& coefficients, const std::atomic<bool>* stop);

// The acquisition thread's window routine: clears the record, fills it from the table and computes
// the window into w. A type without a table entry leaves the record empty and w untouched. False
// when no window was made in full.
bool MakeWindow(int type, WindowCoefficients& record, double* w, uint32_t n, const std::atomic<bool>* stop);

// N c0: the sum of the window's N values.
double WindowSum(const WindowCoefficients& coefficients, uint32_t n);
// c0^2 + the sum of ck^2 / 2 for k >= 1: the window's mean square.
double WindowPower(const WindowCoefficients& coefficients);

}  // namespace z210
