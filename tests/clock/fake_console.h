// A console whose keyboard and stop signal follow a script and whose output is kept.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "console.h"

namespace z210test {

class FakeConsole : public z210::Console {
public:
    // The key becomes waiting at the given poll (0-based). A poll is one round of reading keys
    // that ends with no key waiting.
    void PressAt(int poll, int key) { script_[poll].push_back(key); }
    void SignalAt(int poll, int signalNumber) {
        signalPoll_ = poll;
        signalNumber_ = signalNumber;
    }

    void ClearScreen() override { ++screenClears; }
    // Writes fail once the output would pass `bytes`, as on a full disk.
    void FailOutputAfter(size_t bytes) { outputLimit_ = bytes; }
    void Write(std::string_view text) override {
        if (output.size() + text.size() > outputLimit_)
            outputFailure_ = "No space left on device";
        else
            output += text;
    }
    std::string OutputFailure() const override { return outputFailure_; }
    void Flush() override {}
    std::optional<int> ReadKey() override {
        Arrive();
        if (waiting_.empty()) {
            ++polls_;
            return std::nullopt;
        }
        const int key = waiting_.front();
        waiting_.pop_front();
        return key;
    }
    void DiscardKeys() override {
        Arrive();
        discardedKeys += static_cast<int>(waiting_.size());
        waiting_.clear();
        ++discards;
    }
    int StopSignal() const override { return polls_ > signalPoll_ ? signalNumber_ : 0; }

    std::string output;
    int screenClears = 0;
    int discards = 0;
    int discardedKeys = 0;

private:
    void Arrive() {
        const auto due = script_.find(polls_);
        if (due == script_.end()) return;
        waiting_.insert(waiting_.end(), due->second.begin(), due->second.end());
        script_.erase(due);
    }

    std::map<int, std::vector<int>> script_;
    std::deque<int> waiting_;
    size_t outputLimit_ = SIZE_MAX;
    std::string outputFailure_;
    int polls_ = 0;
    int signalPoll_ = 1 << 30;
    int signalNumber_ = 0;
};

}  // namespace z210test
