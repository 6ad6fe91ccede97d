// The IEEE 488.2 common commands and SYSTem.
#include <cmath>

#include "scpi/commands/command_handlers.h"
#include "scpi/parser/parameter_values.h"
#include "scpi/parser/response_text.h"

namespace z210::scpi {

namespace {

constexpr NumericRule kRegisterRule{Unit::None, 0, 255, 0, false};

// The 8-bit register value of the one parameter.
std::variant<uint8_t, Error> RegisterValue(const CommandCall& call) {
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return *error;
    const std::variant<double, Error> value = NumericValue(call.parameters[0], kRegisterRule);
    if (const Error* error = std::get_if<Error>(&value)) return *error;
    return static_cast<uint8_t>(std::lround(std::get<double>(value)));
}

UnitResult Reset(const CommandCall& call) {
    Instrument& instrument = call.instrument;
    if (const std::optional<Measurement>& running = instrument.Running()) {
        instrument.Abort();
        return UnitResult::Await(WaitKind::MeasurementEnd, running->job, Resume::Retry);
    }
    instrument.Reset();
    if (const std::optional<uint64_t> job = instrument.ApplyOutputs(call.session))
        return UnitResult::Await(WaitKind::Answer, *job, Resume::JobError);
    return UnitResult::Done();
}

}  // namespace

UnitResult ExecuteCommonCommand(const CommandCall& call) {
    using enum CommandId;
    SessionStatus& status = call.status;
    const CommandId id = call.header.id;
    const bool setsRegister = !call.query && (id == EventEnable || id == ServiceRequestEnable);
    if (!setsRegister)
        if (std::optional<Error> error = CheckArity(call, 0, 0)) return UnitResult::Fail(*error);
    const std::optional<Measurement>& running = call.instrument.Running();
    switch (id) {
        case Identify: {
            const DeviceIdentity& device = call.instrument.Identity();
            return UnitResult::Answer("Z210," + device.model + "," + device.serial + "," + device.firmware);
        }
        case Reset: return scpi::Reset(call);
        case ClearStatus: status.Clear(); return UnitResult::Done();
        case EventEnable:
        case ServiceRequestEnable: {
            uint8_t& mask = id == EventEnable ? status.eventEnable : status.serviceEnable;
            if (call.query) return UnitResult::Answer(Nr1(mask));
            const std::variant<uint8_t, Error> value = RegisterValue(call);
            if (const Error* error = std::get_if<Error>(&value)) return UnitResult::Fail(*error);
            mask = std::get<uint8_t>(value);
            if (id == ServiceRequestEnable) mask &= static_cast<uint8_t>(~kRequestServiceBit);
            return UnitResult::Done();
        }
        case EventStatus: {
            const uint8_t value = status.eventStatus;
            status.eventStatus = 0;
            return UnitResult::Answer(Nr1(value));
        }
        case StatusByte: return UnitResult::Answer(Nr1(status.StatusByte()));
        case OperationComplete:
            if (call.query) {
                if (running) return UnitResult::Await(WaitKind::MeasurementEnd, running->job, Resume::OperationComplete);
                return UnitResult::Answer("1");
            }
            if (running)
                status.operationCompleteArmed = true;
            else
                status.eventStatus |= kOperationComplete;
            return UnitResult::Done();
        case Wait:
            if (running) return UnitResult::Await(WaitKind::MeasurementEnd, running->job, Resume::Nothing);
            return UnitResult::Done();
        case SelfTest: return UnitResult::Answer("0");
        case SystemError: return UnitResult::Answer(ErrorResponse(status.errors.Pop()));
        case SystemErrorCount: return UnitResult::Answer(Nr1(static_cast<int64_t>(status.errors.Count())));
        case SystemVersion: return UnitResult::Answer("1999.0");
        default: break;
    }
    return UnitResult::Fail(kUndefinedHeader);
}

}  // namespace z210::scpi
