// Channels taken out of interleaved records of various widths, in any order, asked again after
// the caller overwrote them; as they are and windowed.
#include <gtest/gtest.h>

#include <limits>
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

// Each channel's largest magnitude as recorded, whatever the window: from the whole vectors of
// samples and from the few left over, negative or positive, not counting samples that are not
// numbers, in the groups of eight and one channel at a time.
TEST(ChannelSplit, KeepsEachChannelsPeakAsRecorded) {
    constexpr uint32_t kSamples = 37;
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    struct Peak {
        uint32_t sample;
        double value;
    };
    // Channel c's samples are 0.001 (s + 1), its peak is placed at a sample of its own.
    const std::vector<std::vector<Peak>> peaksOf = {
        {{3, -2.5}},            // negative, in a whole vector
        {{36, 4.0}},            // in the samples left over
        {{0, kNan}, {5, 1.5}},  // a sample that is no number
        {},                     // only the ramp: 0.037 at the last sample
        {{10, -7.0}, {11, 7.0}},
    };
    std::vector<double> window(kSamples, 0.5);
    const double* const windows[] = {nullptr, window.data()};
    for (const uint32_t l : {3u, 8u, 12u})
        for (const double* w : windows) {
            std::vector<double> record(kSamples * l);
            for (uint32_t s = 0; s < kSamples; ++s)
                for (uint32_t c = 0; c < l; ++c) record[s * l + c] = 0.001 * (s + 1);
            for (uint32_t c = 0; c < l; ++c)
                for (const Peak& p : peaksOf[c % peaksOf.size()]) record[p.sample * l + c] = p.value;
            std::vector<double> slots(z210::ChannelSplitSize(kSamples, l));
            z210::ChannelSplit split(record.data(), kSamples, l, slots.data(), w);
            const double expected[] = {2.5, 4.0, 1.5, 0.001 * kSamples, 7.0};
            for (uint32_t c = 0; c < l; ++c) {
                split.Samples(c);
                EXPECT_EQ(split.Peak(c), expected[c % peaksOf.size()]) << "width " << l << " channel " << c;
            }
        }
}

}  // namespace
