// Channels taken out of interleaved records of various widths, in any order, asked again after
// the caller overwrote them; as they are and windowed.
#include <gtest/gtest.h>

#include <vector>

#include "adc/run/channel_split.h"

namespace {

// Sample s of logical channel l.
double Value(uint32_t s, uint32_t l) { return s * 1000.0 + l; }

TEST(ChannelSplit, GivesEachLogicalChannelItsSamplesInAnyOrder) {
    constexpr uint32_t kSamples = 37;  // whole vectors of samples and a few left over
    std::vector<double> window(kSamples);
    for (uint32_t s = 0; s < kSamples; ++s) window[s] = 0.25 + 0.01 * s;
    const double* const windows[] = {nullptr, window.data()};
    for (const uint32_t l : {1u, 3u, 8u, 12u, 32u})
        for (const double* w : windows) {
            std::vector<double> record(kSamples * l);
            for (uint32_t s = 0; s < kSamples; ++s)
                for (uint32_t c = 0; c < l; ++c) record[s * l + c] = Value(s, c);
            std::vector<double> slots(z210::ChannelSplitSize(kSamples, l));
            z210::ChannelSplit split(record.data(), kSamples, l, slots.data(), w);

            // Ascending as the channel loop asks, then backwards, then one channel twice in a row.
            std::vector<uint32_t> order;
            for (uint32_t c = 0; c < l; ++c) order.push_back(c);
            for (uint32_t c = l; c-- > 0;) order.push_back(c);
            order.push_back(l / 2);
            order.push_back(l / 2);
            for (const uint32_t c : order) {
                double* samples = split.Samples(c);
                for (uint32_t s = 0; s < kSamples; ++s)
                    ASSERT_EQ(samples[s], w ? Value(s, c) * w[s] : Value(s, c))
                        << "width " << l << " channel " << c << " sample " << s << (w ? " windowed" : "");
                for (uint32_t s = 0; s < kSamples; ++s) samples[s] = -1;  // measuring windows in place
            }
            EXPECT_EQ(record[(kSamples - 1) * l + l - 1], Value(kSamples - 1, l - 1)) << "the record stays as it was";
        }
}

}  // namespace
