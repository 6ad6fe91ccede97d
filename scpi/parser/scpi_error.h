// The errors of the server as SCPI-99 reports them: the standard codes, their texts, the
// SYSTem:ERRor? response and the event status bit each one sets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace z210::scpi {

enum ErrorCode : int {
    kNoError = 0,
    kCommandError = -100,
    kSyntaxError = -102,
    kDataTypeError = -104,
    kParameterNotAllowed = -108,
    kMissingParameter = -109,
    kProgramMnemonicTooLong = -112,
    kUndefinedHeader = -113,
    kHeaderSuffixOutOfRange = -114,
    kInvalidSuffix = -131,
    kSuffixNotAllowed = -138,
    kCharacterDataTooLong = -144,
    kExecutionError = -200,
    kTriggerIgnored = -211,
    kInitIgnored = -213,
    kTriggerDeadlock = -214,
    kSettingsConflict = -221,
    kDataOutOfRange = -222,
    kIllegalParameterValue = -224,
    kDataStale = -230,
    kHardwareError = -240,
    kHardwareMissing = -241,
    kQueueOverflow = -350,
    kInputBufferOverrun = -363,
    kQueryInterrupted = -410,
    kQueryUnterminated = -420,
};

// One error: its code and, optionally, what it was about in a few English words (the failed
// library operation and its code for -240). `detail` is the server's own full message (the
// device steps' Russian texts): it goes to the log only.
struct Error {
    int code = kNoError;
    std::string info;
    std::string detail = {};
    bool operator==(const Error&) const = default;
};

// The standard text of a code ("No error", "Syntax error", ...); "Unknown error" for others.
std::string_view StandardText(int code);

// The SYSTem:ERRor? response without its line feed: <code>,"<text>" or <code>,"<text>;<info>",
// with every double quote inside the string doubled. It is 7-bit ASCII: a byte of the
// information outside printable ASCII becomes '?'.
std::string ErrorResponse(const Error& error);

// Bits of the standard event status register.
inline constexpr uint8_t kOperationComplete = 0x01;
inline constexpr uint8_t kQueryErrorBit = 0x04;
inline constexpr uint8_t kDeviceErrorBit = 0x08;
inline constexpr uint8_t kExecutionErrorBit = 0x10;
inline constexpr uint8_t kCommandErrorBit = 0x20;

// The bit an error of this code sets: -1xx command, -2xx execution, -3xx device-dependent, -4xx
// query error; 0 for others.
uint8_t EventBitOf(int code);

}  // namespace z210::scpi
