// Names of a settings file, found again by a caller's folded name (ini_text.h): the places of the
// lines that hold them, sorted by a hash of the name (mixed with a group, such as the number of the
// section of a key) and then by place, so that candidates come in file order. The index keeps no
// names, only a hash and a place in 8 bytes per line: the caller reads names from its lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace z210::ini {

class NameIndex {
public:
    // Places from 2^40 (a file of a terabyte) on are not indexed.
    static constexpr size_t kPlaceLimit = size_t{1} << 40;

    // Adds the line at that place, which holds the name; Sort follows the last one.
    void Add(size_t group, std::string_view name, size_t lineAt);
    void Sort();

    // The places of the lines whose name may match the folded name in the group, in file order;
    // the caller compares the group and the names.
    std::vector<size_t> Candidates(size_t group, std::string_view folded) const;

private:
    // A hash of the name in the group, in the 24 bits above a line's place.
    static uint64_t HashBits(size_t group, std::string_view name);

    std::vector<uint64_t> lines_;  // hash bits | place
};

}  // namespace z210::ini
