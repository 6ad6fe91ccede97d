// STATus: the QUEStionable and OPERation registers of the connection (events, enable masks) over
// the instrument's conditions, and STATus:PRESet.
#include <cmath>

#include "scpi/commands/command_handlers.h"
#include "scpi/parser/parameter_values.h"
#include "scpi/parser/response_text.h"

namespace z210::scpi {

namespace {

// An enable mask: 16 bits are taken, bit 15 is not kept.
constexpr NumericRule kEnableRule{Unit::None, 0, 65535, 0, false, true};

enum class Structure { Questionable, Operation };

template <Structure structure>
StatusRegister& RegisterOf(const CommandCall& call) {
    return structure == Structure::Questionable ? call.status.questionable : call.status.operation;
}

template <Structure structure>
uint16_t ConditionOf(const Instrument& instrument) {
    return structure == Structure::Questionable ? instrument.QuestionableCondition() : instrument.OperationCondition();
}

template <Structure structure>
UnitResult Event(const CommandCall& call) {
    return UnitResult::Answer(Nr1(RegisterOf<structure>(call).TakeEvent()));
}

template <Structure structure>
UnitResult Condition(const CommandCall& call) {
    return UnitResult::Answer(Nr1(ConditionOf<structure>(call.instrument)));
}

template <Structure structure>
UnitResult Enable(const CommandCall& call) {
    uint16_t& enable = RegisterOf<structure>(call).enable;
    if (call.query) {
        if (std::optional<Error> error = CheckArity(call, 0, 0)) return UnitResult::Fail(*error);
        return UnitResult::Answer(Nr1(enable));
    }
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return UnitResult::Fail(*error);
    const std::variant<double, Error> value = NumericValue(call.parameters[0], kEnableRule);
    if (const Error* error = std::get_if<Error>(&value)) return UnitResult::Fail(*error);
    enable = static_cast<uint16_t>(std::lround(std::get<double>(value)) & kStatusRegisterMask);
    return UnitResult::Done();
}

// STATus:PRESet: both enable masks 0; the events stay (*CLS clears them).
UnitResult Preset(const CommandCall& call) {
    call.status.questionable.enable = 0;
    call.status.operation.enable = 0;
    return UnitResult::Done();
}

constexpr TreeEntry kRows[] = {
    {"STATus:PRESet", CommandId::StatusPreset, true, false, WithoutParameters<Preset>},
    {"STATus:QUEStionable[:EVENt]", CommandId::QuestionableEvent, false, true, WithoutParameters<Event<Structure::Questionable>>},
    {"STATus:QUEStionable:CONDition", CommandId::QuestionableCondition, false, true,
     WithoutParameters<Condition<Structure::Questionable>>},
    {"STATus:QUEStionable:ENABle", CommandId::QuestionableEnable, true, true, Enable<Structure::Questionable>},
    {"STATus:OPERation[:EVENt]", CommandId::OperationEvent, false, true, WithoutParameters<Event<Structure::Operation>>},
    {"STATus:OPERation:CONDition", CommandId::OperationCondition, false, true,
     WithoutParameters<Condition<Structure::Operation>>},
    {"STATus:OPERation:ENABle", CommandId::OperationEnable, true, true, Enable<Structure::Operation>},
};

}  // namespace

std::span<const TreeEntry> StatusRows() { return kRows; }

}  // namespace z210::scpi
