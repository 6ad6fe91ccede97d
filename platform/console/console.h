// The text console a console program talks to: output, a keyboard polled without waiting, and the
// stop request of the operating system (Ctrl+C, termination).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace z210 {

inline constexpr int kEscapeKey = 27;
// Keys that arrive as a multi-byte sequence (arrows, function keys, Alt+key) come as this base plus
// the sequence's last byte; programs ignore them like any key they do not use.
inline constexpr int kExtendedKeyBase = 256;

class Console {
public:
    virtual ~Console() = default;

    virtual void ClearScreen() = 0;
    // Writes the text as it is (UTF-8); it is never interpreted as a format.
    virtual void Write(std::string_view text) = 0;
    virtual void Flush() = 0;
    // A key that is waiting, without waiting for one.
    virtual std::optional<int> ReadKey() = 0;
    // Reads and drops every key that is waiting.
    virtual void DiscardKeys() = 0;
    // 0, or the number of the signal that asked the program to stop.
    virtual int StopSignal() const = 0;
    // Why the output took no more text, once a write to it failed (a reader that went away is
    // not a failure: the run goes on without it); empty while none did.
    virtual std::string OutputFailure() const { return {}; }
    // The program has stopped its device (or never started it): a repeated stop signal may now
    // end the program the default way.
    virtual void DeviceStopped() {}
};

}  // namespace z210
