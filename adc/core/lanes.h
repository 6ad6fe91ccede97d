// Vectors of doubles as wide as the target's vector registers (8 with AVX-512, 4 with AVX, 2
// otherwise), written with the compiler's vector extension so that one source serves every
// target: loads and stores at any alignment, streaming stores, lane reversal, and the
// in-register transpose of a square of vectors. For .cpp files of the numerical kernels only (the width depends on the
// flags a file is built with, so no vector crosses a library's interface).
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace z210::lanes {

#if defined(__AVX512F__)
inline constexpr std::size_t kWidth = 8;
#elif defined(__AVX__)
inline constexpr std::size_t kWidth = 4;
#else
inline constexpr std::size_t kWidth = 2;
#endif

using Lanes = double __attribute__((vector_size(kWidth * sizeof(double))));

inline Lanes Load(const double* from) {
    Lanes v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

inline void Store(double* to, const Lanes& v) { std::memcpy(to, &v, sizeof v); }

inline Lanes Broadcast(double value) { return Lanes{} + value; }

// A store past the caches, to an address aligned to the vector's size: for results that are
// read again only after far more data than the caches hold has gone through them. Fence after a
// series of them, before the data is read.
inline void StoreStreaming(double* to, const Lanes& v) {
#if defined(__AVX512F__)
    _mm512_stream_pd(to, v);
#elif defined(__AVX__)
    _mm256_stream_pd(to, v);
#elif defined(__SSE2__)
    _mm_stream_pd(to, v);
#else
    Store(to, v);
#endif
}

inline void FenceStreaming() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

namespace detail {

template <std::size_t... I>
inline Lanes Reverse(const Lanes& v, std::index_sequence<I...>) {
    return __builtin_shufflevector(v, v, static_cast<int>(kWidth - 1 - I)...);
}

template <std::size_t... I>
inline Lanes EvenLanes(const Lanes& a, const Lanes& b, std::index_sequence<I...>) {
    return __builtin_shufflevector(a, b, static_cast<int>(2 * I)...);
}

template <std::size_t... I>
inline Lanes OddLanes(const Lanes& a, const Lanes& b, std::index_sequence<I...>) {
    return __builtin_shufflevector(a, b, static_cast<int>(2 * I + 1)...);
}

// One round of the transpose: lane c of rows x and y (y = x + b rows further) swap bit b of
// their row and lane numbers.
constexpr int LowerOfPair(std::size_t c, std::size_t b) { return static_cast<int>((c & b) ? kWidth + c - b : c); }
constexpr int UpperOfPair(std::size_t c, std::size_t b) { return static_cast<int>((c & b) ? kWidth + c : c + b); }

template <std::size_t B, std::size_t... I>
inline void TransposeRound(Lanes& x, Lanes& y, std::index_sequence<I...>) {
    const Lanes lower = __builtin_shufflevector(x, y, LowerOfPair(I, B)...);
    const Lanes upper = __builtin_shufflevector(x, y, UpperOfPair(I, B)...);
    x = lower;
    y = upper;
}

template <std::size_t B>
inline void TransposeRounds(Lanes (&rows)[kWidth]) {
    if constexpr (B < kWidth) {
        for (std::size_t i = 0; i < kWidth; ++i)
            if ((i & B) == 0) TransposeRound<B>(rows[i], rows[i + B], std::make_index_sequence<kWidth>{});
        TransposeRounds<2 * B>(rows);
    }
}

}  // namespace detail

// Lane i becomes lane kWidth - 1 - i.
inline Lanes Reverse(const Lanes& v) { return detail::Reverse(v, std::make_index_sequence<kWidth>{}); }

// The even-numbered and the odd-numbered values of the 2 kWidth values a, b.
inline Lanes EvenLanes(const Lanes& a, const Lanes& b) {
    return detail::EvenLanes(a, b, std::make_index_sequence<kWidth>{});
}
inline Lanes OddLanes(const Lanes& a, const Lanes& b) {
    return detail::OddLanes(a, b, std::make_index_sequence<kWidth>{});
}

// rows[i][j] becomes rows[j][i]: log2(kWidth) rounds of two-vector shuffles.
inline void Transpose(Lanes (&rows)[kWidth]) { detail::TransposeRounds<1>(rows); }

}  // namespace z210::lanes
