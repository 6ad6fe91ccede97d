#include "ini_name_index.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "ini_text.h"

namespace z210::ini {

namespace {

constexpr int kPlaceBits = 40;

}  // namespace

// The name's hash with the group mixed in and its bits spread (the finish of MurmurHash3).
uint64_t NameIndex::HashBits(size_t group, std::string_view name) {
    uint64_t hash = FoldedHash(name) ^ (group * 0x9E3779B97F4A7C15ull);
    hash = (hash ^ (hash >> 33)) * 0xFF51AFD7ED558CCDull;
    hash = (hash ^ (hash >> 33)) * 0xC4CEB9FE1A85EC53ull;
    return (hash ^ (hash >> 33)) >> kPlaceBits << kPlaceBits;
}

void NameIndex::Add(size_t group, std::string_view name, size_t lineAt) {
    if (lineAt < kPlaceLimit) lines_.push_back(HashBits(group, name) | lineAt);
}

// A radix sort on the hash bits, a byte at a time from the lowest: each pass keeps the order of
// equal bytes, so lines of the same hash stay in the order they were added (file order).
void NameIndex::Sort() {
    std::vector<uint64_t> sorted(lines_.size());
    for (int shift = kPlaceBits; shift < 64; shift += 8) {
        std::array<size_t, 257> start{};
        for (const uint64_t line : lines_) ++start[((line >> shift) & 0xFF) + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        for (const uint64_t line : lines_) sorted[start[(line >> shift) & 0xFF]++] = line;
        lines_.swap(sorted);
    }
}

std::vector<size_t> NameIndex::Candidates(size_t group, std::string_view folded) const {
    const uint64_t hash = HashBits(group, folded);
    std::vector<size_t> places;
    for (auto at = std::lower_bound(lines_.begin(), lines_.end(), hash); at != lines_.end() && (*at ^ hash) < kPlaceLimit; ++at)
        places.push_back(static_cast<size_t>(*at & (kPlaceLimit - 1)));
    return places;
}

}  // namespace z210::ini
