// Takes channels out of an interleaved record a group of consecutive logical channels at a
// time: one pass over the record fills the group's slots, so every cache line of the record that
// is read is used whole, instead of one value per line and channel. Records of fewer than
// kSplitGroup channels have one value per line or less anyway: they are split one channel at a
// time, into a single slot. Given a window, the split multiplies every sample by its window
// value on the way (the spectrum method's first step), so no pass of its own is needed for it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace z210 {

inline constexpr uint32_t kSplitGroup = 8;

// Doubles the slots of a record of n samples by lChannelCount channels need.
size_t ChannelSplitSize(uint32_t n, uint32_t lChannelCount);

class ChannelSplit {
public:
    // record: n frames of lChannelCount values; slots: ChannelSplitSize(n, lChannelCount) doubles;
    // window: n values, or null for the samples as they are.
    ChannelSplit(const double* record, uint32_t n, uint32_t lChannelCount, double* slots,
                 const double* window = nullptr);

    // The n samples of logical channel lChannel (< lChannelCount), windowed if the split has a
    // window, in a slot the caller may overwrite: a slot is handed out once, and asked again it
    // is filled again.
    double* Samples(uint32_t lChannel);

private:
    void Split(uint32_t group);

    const double* record_;
    const double* window_;
    uint32_t n_;
    uint32_t l_;
    double* slots_;
    size_t slotStride_;
    uint32_t groupSize_;
    uint32_t group_;
    std::array<bool, kSplitGroup> handedOut_{};
};

}  // namespace z210
