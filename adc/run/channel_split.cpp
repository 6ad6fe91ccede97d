#include "adc/run/channel_split.h"

#include <algorithm>
#include <limits>

#include "lanes.h"

namespace z210 {

namespace {

using lanes::kWidth;
using lanes::Lanes;

// Slots a power of two apart would share cache sets; a few lines more keep them apart.
constexpr size_t kSlotPad = 24;

size_t SlotStride(uint32_t n) { return size_t{n} + kSlotPad; }

uint32_t GroupSize(uint32_t lChannelCount) { return lChannelCount >= kSplitGroup ? kSplitGroup : 1; }

// Window value s, or 1 without a window.
inline double WindowAt(const double* window, uint32_t s) { return window ? window[s] : 1.0; }

// The split of kSplitGroup channels: square blocks of kWidth frames by kWidth channels are read
// as vectors (one per frame), transposed in registers into one vector per channel and multiplied
// by the window's kWidth values, so that every slot is written a whole vector at a time.
void SplitGroup(const double* __restrict frames, uint32_t l, uint32_t n, const double* __restrict window,
                double* __restrict slots, size_t stride) {
    const uint32_t blocked = n - n % static_cast<uint32_t>(kWidth);
    for (uint32_t s = 0; s < blocked; s += kWidth) {
        const Lanes weights = window ? lanes::Load(window + s) : lanes::Broadcast(1.0);
        for (uint32_t first = 0; first < kSplitGroup; first += kWidth) {
            Lanes block[kWidth];
            for (size_t frame = 0; frame < kWidth; ++frame) block[frame] = lanes::Load(frames + (s + frame) * l + first);
            lanes::Transpose(block);
            for (size_t channel = 0; channel < kWidth; ++channel)
                lanes::Store(slots + (first + channel) * stride + s, block[channel] * weights);
        }
    }
    for (uint32_t s = blocked; s < n; ++s)
        for (uint32_t k = 0; k < kSplitGroup; ++k) slots[k * stride + s] = frames[size_t{s} * l + k] * WindowAt(window, s);
}

void SplitAny(const double* __restrict frames, uint32_t count, uint32_t l, uint32_t n,
              const double* __restrict window, double* __restrict slots, size_t stride) {
    for (uint32_t s = 0; s < n; ++s)
        for (uint32_t k = 0; k < count; ++k) slots[k * stride + s] = frames[size_t{s} * l + k] * WindowAt(window, s);
}

}  // namespace

size_t ChannelSplitSize(uint32_t n, uint32_t lChannelCount) {
    return GroupSize(lChannelCount) * SlotStride(n);
}

ChannelSplit::ChannelSplit(const double* record, uint32_t n, uint32_t lChannelCount, double* slots,
                           const double* window)
    : record_(record),
      window_(window),
      n_(n),
      l_(lChannelCount),
      slots_(slots),
      slotStride_(SlotStride(n)),
      groupSize_(GroupSize(lChannelCount)),
      group_(std::numeric_limits<uint32_t>::max()) {}

double* ChannelSplit::Samples(uint32_t lChannel) {
    const uint32_t group = lChannel / groupSize_;
    const uint32_t slot = lChannel % groupSize_;
    if (group != group_ || handedOut_[slot]) Split(group);
    handedOut_[slot] = true;
    return slots_ + slot * slotStride_;
}

void ChannelSplit::Split(uint32_t group) {
    const uint32_t first = group * groupSize_;
    const uint32_t count = std::min(groupSize_, l_ - first);
    const double* frames = record_ + first;
    if (count == kSplitGroup)
        SplitGroup(frames, l_, n_, window_, slots_, slotStride_);
    else
        SplitAny(frames, count, l_, n_, window_, slots_, slotStride_);
    group_ = group;
    handedOut_.fill(false);
}

}  // namespace z210
