// A fixed-capacity ring of words: the ADC input buffer and the DAC output FIFO.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace z210sim {

class WordRing {
public:
    void Reserve(size_t capacity) { words_.resize(capacity); }  // keeps the content when the size is unchanged
    void Release() { *this = WordRing{}; }
    void Clear() { head_ = size_ = 0; }
    size_t Size() const { return size_; }
    size_t Room() const { return words_.size() - size_; }

    uint32_t Pop() {
        const uint32_t word = words_[head_];
        head_ = (head_ + 1) % words_.size();
        --size_;
        return word;
    }
    // Appends up to n words; returns how many fit.
    size_t Write(const uint32_t* from, size_t n) {
        n = std::min(n, Room());
        for (size_t done = 0; done < n;) {
            const size_t at = (head_ + size_) % words_.size();
            const size_t run = std::min(n - done, words_.size() - at);
            std::copy_n(from + done, run, words_.begin() + static_cast<std::ptrdiff_t>(at));
            size_ += run;
            done += run;
        }
        return n;
    }
    // Takes up to n words from the front; returns how many.
    size_t Read(uint32_t* to, size_t n) {
        n = std::min(n, size_);
        for (size_t done = 0; done < n;) {
            const size_t run = std::min(n - done, words_.size() - head_);
            std::copy_n(words_.begin() + static_cast<std::ptrdiff_t>(head_), run, to + done);
            head_ = (head_ + run) % words_.size();
            size_ -= run;
            done += run;
        }
        return n;
    }

private:
    std::vector<uint32_t> words_;
    size_t head_ = 0, size_ = 0;
};

}  // namespace z210sim
