// A column of values that only grows at its end, kept in fixed chunks: appending never moves or
// copies what is stored, and the memory beyond the values is at most one chunk.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace z210::plots {

template <class T, size_t kChunkShift = 12>
class ChunkedColumn {
public:
    static constexpr size_t kChunk = size_t{1} << kChunkShift;

    void PushBack(T value) {
        if (size_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique_for_overwrite<T[]>(kChunk));
        chunks_[size_ >> kChunkShift][size_ & (kChunk - 1)] = value;
        ++size_;
    }
    T operator[](size_t i) const { return chunks_[i >> kChunkShift][i & (kChunk - 1)]; }
    size_t Size() const { return size_; }
    void Clear() {
        chunks_.clear();
        chunks_.shrink_to_fit();
        size_ = 0;
    }
    // The bytes the values and the chunk list take.
    size_t BytesUsed() const {
        return chunks_.size() * kChunk * sizeof(T) + chunks_.capacity() * sizeof(std::unique_ptr<T[]>);
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    size_t size_ = 0;
};

}  // namespace z210::plots
