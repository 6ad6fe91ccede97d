/*
 * Maps error codes to their standard texts, builds the SYSTem:ERRor? response from an Error, and
 * chooses the event status bit for a code. ErrorResponse uses StandardText, then appends the info
 * but never the detail.
 */
#include "scpi/parser/scpi_error.h"

#include <array>
#include <utility>

namespace z210::scpi {

namespace {

// The last entry is the fallback for unknown codes; its code 1 is not among the ErrorCode values.
constexpr std::array<std::pair<int, std::string_view>, 27> kTexts{{
    {kNoError, "No error"},
    {kCommandError, "Command error"},
    {kSyntaxError, "Syntax error"},
    {kDataTypeError, "Data type error"},
    {kParameterNotAllowed, "Parameter not allowed"},
    {kMissingParameter, "Missing parameter"},
    {kProgramMnemonicTooLong, "Program mnemonic too long"},
    {kUndefinedHeader, "Undefined header"},
    {kHeaderSuffixOutOfRange, "Header suffix out of range"},
    {kInvalidSuffix, "Invalid suffix"},
    {kSuffixNotAllowed, "Suffix not allowed"},
    {kCharacterDataTooLong, "Character data too long"},
    {kExecutionError, "Execution error"},
    {kTriggerIgnored, "Trigger ignored"},
    {kInitIgnored, "Init ignored"},
    {kTriggerDeadlock, "Trigger deadlock"},
    {kSettingsConflict, "Settings conflict"},
    {kDataOutOfRange, "Data out of range"},
    {kIllegalParameterValue, "Illegal parameter value"},
    {kDataStale, "Data corrupt or stale"},
    {kHardwareError, "Hardware error"},
    {kHardwareMissing, "Hardware missing"},
    {kQueueOverflow, "Queue overflow"},
    {kInputBufferOverrun, "Input buffer overrun"},
    {kQueryInterrupted, "Query INTERRUPTED"},
    {kQueryUnterminated, "Query UNTERMINATED"},
    {1, "Unknown error"},
}};

}  // namespace

std::string_view StandardText(int code) {
    for (const auto& [known, text] : kTexts)
        if (known == code) return text;
    // A linear search, falling back to the last entry for any code not listed.
    return kTexts.back().second;
}

std::string ErrorResponse(const Error& error) {
    std::string text(StandardText(error.code));
    if (!error.info.empty()) text += ";" + error.info;
    // Example: {-102, "bad block length"} gives -102,"Syntax error;bad block length".
    std::string response = std::to_string(error.code) + ",\"";
    for (const char c : text) {
        if (c == '"') response += '"';
        // Quotes are doubled before the printable test, which keeps them because they are
        // printable; a byte outside space through '~' becomes '?' whether char is signed or not.
        response += c >= ' ' && c <= '~' ? c : '?';
    }
    return response + "\"";
}

uint8_t EventBitOf(int code) {
    // Example: -102 sets kCommandErrorBit; 0, positive codes and codes of -500 or below set no
    // bit.
    if (code <= -100 && code > -200) return kCommandErrorBit;
    if (code <= -200 && code > -300) return kExecutionErrorBit;
    if (code <= -300 && code > -400) return kDeviceErrorBit;
    if (code <= -400 && code > -500) return kQueryErrorBit;
    return 0;
}

}  // namespace z210::scpi
