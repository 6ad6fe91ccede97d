// The outcome of one step of an acquisition run: success, or the text to report.
#pragma once

#include <string>
#include <utility>

namespace z210 {

struct [[nodiscard]] StepResult {
    std::string error;  // empty: the step succeeded

    bool Ok() const { return error.empty(); }
    static StepResult Success() { return {}; }
    static StepResult Failure(std::string text) { return {std::move(text)}; }
};

}  // namespace z210
