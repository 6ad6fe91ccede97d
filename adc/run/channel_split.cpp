#include "adc/run/channel_split.h"

#include <algorithm>
#include <limits>

namespace z210 {

namespace {

// Slots a power of two apart would share cache sets; a few lines more keep them apart.
constexpr size_t kSlotPad = 24;

size_t SlotStride(uint32_t n) { return size_t{n} + kSlotPad; }

uint32_t GroupSize(uint32_t lChannelCount) { return lChannelCount >= kSplitGroup ? kSplitGroup : 1; }

template <uint32_t Count>
void SplitFixed(const double* __restrict frame, uint32_t l, uint32_t n, double* __restrict slots, size_t stride) {
    for (uint32_t s = 0; s < n; ++s, frame += l)
        for (uint32_t k = 0; k < Count; ++k) slots[k * stride + s] = frame[k];
}

void SplitAny(const double* __restrict frame, uint32_t count, uint32_t l, uint32_t n, double* __restrict slots,
              size_t stride) {
    for (uint32_t s = 0; s < n; ++s, frame += l)
        for (uint32_t k = 0; k < count; ++k) slots[k * stride + s] = frame[k];
}

}  // namespace

size_t ChannelSplitSize(uint32_t n, uint32_t lChannelCount) {
    return GroupSize(lChannelCount) * SlotStride(n);
}

ChannelSplit::ChannelSplit(const double* record, uint32_t n, uint32_t lChannelCount, double* slots)
    : record_(record),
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
    const double* frame = record_ + first;
    if (count == kSplitGroup)
        SplitFixed<kSplitGroup>(frame, l_, n_, slots_, slotStride_);
    else
        SplitAny(frame, count, l_, n_, slots_, slotStride_);
    group_ = group;
    handedOut_.fill(false);
}

}  // namespace z210
