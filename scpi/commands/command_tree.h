// The command tree of the server: every header it knows, with the short and long forms of its
// nodes ("CONFigure": CONF or CONFIGURE), optional nodes ("[SENSe]", "[:IMMediate]"), numbered
// nodes (SOURce1, SOURce2; no number is 1), whether it has a set form, a query form or both, the
// handler that runs it and, for a command that waits, the step it resumes with.
// A header is resolved with SCPI's tree rule: after a command, a header without a leading ":" in
// the same message continues from the path of the command before (its nodes but the last);
// common commands ("*RST") leave the path alone.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "scpi/parser/program_message.h"
#include "scpi/parser/scpi_error.h"

namespace z210::scpi {

// The identity of each row of the tree.
enum class CommandId {
    // Common commands.
    Identify, Reset, ClearStatus, EventEnable, EventStatus, ServiceRequestEnable, StatusByte,
    OperationComplete, Wait, SelfTest, Trigger,
    // SYSTem.
    SystemError, SystemErrorCount, SystemErrorAll, SystemErrorCode, SystemErrorCodeAll, SystemVersion, SystemLockRequest, SystemLockRelease,
    // STATus.
    StatusPreset, QuestionableEvent, QuestionableCondition, QuestionableEnable, QuestionablePositive, QuestionableNegative,
    OperationEvent, OperationCondition, OperationEnable, OperationPositive, OperationNegative,
    // Measurement.
    ConfigureDc, ConfigureAc, ConfigureAcDc, ConfigureFrequency, ConfigureQuery,
    MeasureDc, MeasureAc, MeasureAcDc, MeasureFrequency,
    RouteScan, Initiate, Fetch, Read, Abort, TriggerCount, TriggerSourceChoice, TriggerTimer, SampleCount, DataPoints, DataRemove, DataLast, ReadAndRemove,
    FormatUncertainty, FormatChannel, FormatTime, StatisticMinimum, StatisticMaximum, StatisticMean, StatisticDeviation, StatisticCount,
    // SENSe.
    VoltageRange, VoltageRangeAuto, VoltageMode, SampleRate, AverageCount, Aperture, VoltageMethod, AcType,
    // SOURce and OUTPut.
    SourceFunction, SourceVoltage, SourceOffset, SourceVoltageUnit, SourceFrequency, SourceRate, OutputState,
};

struct CommandCall;
struct UnitResult;
struct WaitFor;

// What a command does, in either of its forms.
using CommandHandler = UnitResult (*)(const CommandCall& call);
// How a command that waited goes on once its wait is over.
using ResumeStep = UnitResult (*)(const CommandCall& call, const WaitFor& wait);

struct TreeEntry {
    std::string_view pattern;  // nodes joined by ":", "[...]" optional, "#" after a numbered node
    CommandId id;
    bool set = false;    // has a set form
    bool query = false;  // has a query form
    CommandHandler handler = nullptr;
    ResumeStep resume = nullptr;  // none: the command is done when its wait is over
};

// Every header of the tree, as the groups of handlers list them; common commands as "*IDN".
const std::vector<TreeEntry>& CommandTree();

// Numbered nodes go from 1 to this.
inline constexpr uint32_t kMaxNodeNumber = 2;

struct ResolvedHeader {
    const TreeEntry* entry = nullptr;
    uint32_t number = 1;  // of the numbered node
    bool operator==(const ResolvedHeader&) const = default;
};

// The command a unit's header names, its path applied; the path is updated for the next unit.
// -113 for a header the tree lacks (or lacks in the unit's form, set or query); -114 for a header
// that names a command only with another node number.
std::variant<ResolvedHeader, Error> ResolveHeader(const ProgramUnit& unit, std::vector<Mnemonic>& path);

}  // namespace z210::scpi
