// STATus: the QUEStionable and OPERation registers of the connection (events, enable masks,
// transition filters) over the instrument's conditions, and STATus:PRESet.
#include <cmath>

#include "scpi/commands/command_handlers.h"
#include "scpi/parser/parameter_values.h"
#include "scpi/parser/response_text.h"

namespace z210::scpi {

namespace {

// A mask: 16 bits are taken, bit 15 is not kept.
constexpr NumericRule kMaskRule{Unit::None, 0, 65535, 0, false, true};

// Selects the register pair a handler works on; each handler template is instantiated per
// structure, so each table row binds its structure at compile time.
enum class Structure { Questionable, Operation };

template <Structure structure>
StatusRegister& RegisterOf(const CommandCall& call) {
    // Event, enable and transition registers belong to the connection's status, so each connection
    // keeps its own.
    return structure == Structure::Questionable ? call.status.questionable : call.status.operation;
}

template <Structure structure>
uint16_t ConditionOf(const Instrument& instrument) {
    // The condition is read from the instrument on each query and never stored here.
    return structure == Structure::Questionable ? instrument.QuestionableCondition() : instrument.OperationCondition();
}

template <Structure structure>
UnitResult Event(const CommandCall& call) {
    // Reading clears the event register, so a second query answers 0 unless a new edge latched in
    // between.
    return UnitResult::Answer(Nr1(RegisterOf<structure>(call).TakeEvent()));
}

template <Structure structure>
UnitResult Condition(const CommandCall& call) {
    // A condition query clears nothing.
    return UnitResult::Answer(Nr1(ConditionOf<structure>(call.instrument)));
}

// ENABle, PTRansition and NTRansition: a 16-bit mask of which bit 15 is not kept.
template <Structure structure, uint16_t StatusRegister::*mask>
UnitResult Mask(const CommandCall& call) {
    // The pointer to member lets one handler serve ENABle, PTRansition and NTRansition; the
    // reference writes straight into the connection's register.
    uint16_t& value = RegisterOf<structure>(call).*mask;
    if (call.query) {
        // The query form takes no parameter and answers the mask as held, bit 15 always clear.
        if (std::optional<Error> error = CheckArity(call, 0, 0)) return UnitResult::Fail(*error);
        return UnitResult::Answer(Nr1(value));
    }
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
    // The rule bounds the number to 0..65535 before it is stored.
    const std::variant<double, Error> number = NumericValue(call.parameters[0], kMaskRule);
    if (const Error* error = std::get_if<Error>(&number)) return UnitResult::Fail(*error);
    // Rounded, then bit 15 dropped: 40000 (0x9C40) is stored as 7232 (0x1C40), and 12.6 as 13.
    value = static_cast<uint16_t>(std::lround(std::get<double>(number)) & kStatusRegisterMask);
    return UnitResult::Done();
}

// STATus:PRESet: both structures preset; the events stay (*CLS clears them).
UnitResult Preset(const CommandCall& call) {
    // Only enable masks and filters are reset, to no enable, every rise and no fall.
    call.status.questionable.Preset();
    call.status.operation.Preset();
    return UnitResult::Done();
}

// The [:EVENt] node is optional, so STATus:QUEStionable? reads and clears the event register.
constexpr TreeEntry kRows[] = {
    {"STATus:PRESet", CommandId::StatusPreset, true, false, WithoutParameters<Preset>},
    {"STATus:QUEStionable[:EVENt]", CommandId::QuestionableEvent, false, true, WithoutParameters<Event<Structure::Questionable>>},
    {"STATus:QUEStionable:CONDition", CommandId::QuestionableCondition, false, true,
     WithoutParameters<Condition<Structure::Questionable>>},
    {"STATus:QUEStionable:ENABle", CommandId::QuestionableEnable, true, true, Mask<Structure::Questionable, &StatusRegister::enable>},
    {"STATus:QUEStionable:PTRansition", CommandId::QuestionablePositive, true, true,
     Mask<Structure::Questionable, &StatusRegister::positive>},
    {"STATus:QUEStionable:NTRansition", CommandId::QuestionableNegative, true, true,
     Mask<Structure::Questionable, &StatusRegister::negative>},
    {"STATus:OPERation[:EVENt]", CommandId::OperationEvent, false, true, WithoutParameters<Event<Structure::Operation>>},
    {"STATus:OPERation:CONDition", CommandId::OperationCondition, false, true,
     WithoutParameters<Condition<Structure::Operation>>},
    {"STATus:OPERation:ENABle", CommandId::OperationEnable, true, true, Mask<Structure::Operation, &StatusRegister::enable>},
    {"STATus:OPERation:PTRansition", CommandId::OperationPositive, true, true, Mask<Structure::Operation, &StatusRegister::positive>},
    {"STATus:OPERation:NTRansition", CommandId::OperationNegative, true, true, Mask<Structure::Operation, &StatusRegister::negative>},
};

}  // namespace

// A span over the static table, valid for the whole program.
std::span<const TreeEntry> StatusRows() { return kRows; }

}  // namespace z210::scpi
