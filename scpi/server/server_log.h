// The server's log on the standard error: one line per event, with the local time to the
// millisecond and the program's name.
#pragma once

#include <ostream>
#include <string_view>

namespace z210::scpi {

class ServerLog {
public:
    explicit ServerLog(std::ostream& out) : out_(out) {}
    // "2026-12-14 22:10:05.123 Z210_Scpi: <text>", each line of a text of several lines alike.
    void Line(std::string_view text);

private:
    std::ostream& out_;
};

}  // namespace z210::scpi
