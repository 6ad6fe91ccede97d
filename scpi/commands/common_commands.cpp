// The IEEE 488.2 common commands and SYSTem.
#include <cmath>

#include "scpi/commands/command_handlers.h"
#include "scpi/parser/parameter_values.h"
#include "scpi/parser/response_text.h"

namespace z210::scpi {

namespace {

// Rule of the 8-bit registers written by *ESE and *SRE: values 0 to 255, with no unit.
constexpr NumericRule kRegisterRule{Unit::None, 0, 255, 0, false, true};

// The 8-bit register value of the one parameter.
std::variant<uint8_t, Error> RegisterValue(const CommandCall& call) {
    // Exactly one parameter is allowed: -108 for more, -109 for none.
    if (std::optional<Error> error = CheckArity(call, 1, 1)) return *error;
    const std::variant<double, Error> value = NumericValue(call.parameters[0], kRegisterRule);
    if (const Error* error = std::get_if<Error>(&value)) return *error;
    // Rounds to the nearest integer before narrowing, so 12.6 stores 13. The value has already
    // been checked against the rule's range.
    return static_cast<uint8_t>(std::lround(std::get<double>(value)));
}

UnitResult Identify(const CommandCall& call) {
    const DeviceIdentity& device = call.instrument.Identity();
    // The answer has four comma-separated fields: the fixed first field, then the model, serial
    // and firmware read when the device was opened.
    return UnitResult::Answer("Z210," + device.model + "," + device.serial + "," + device.firmware);
}

UnitResult Reset(const CommandCall& call) {
    Instrument& instrument = call.instrument;
    // A running measurement is aborted first. If it still runs afterwards, *RST waits for its end,
    // and ResumeReset then runs *RST again, which finds nothing running.
    if (const std::optional<Measurement>& running = instrument.Running()) {
        const uint64_t job = running->job;
        instrument.Abort();
        // Abort ends a bus-triggered measurement that is waiting for *TRG at once, so in that case
        // *RST goes straight on.
        if (instrument.Running()) return UnitResult::Await(WaitKind::MeasurementEnd, job);
    }
    // After the reset state, the outputs are sent to the device side only when their plan changed.
    // ApplyOutputs returns no job otherwise, and *RST is then done without waiting.
    instrument.Reset();
    if (const std::optional<uint64_t> job = instrument.ApplyOutputs(call.session))
        return UnitResult::Await(WaitKind::Answer, *job);
    return UnitResult::Done();
}

// After the measurement it aborted *RST runs again; after the outputs it reset, their error.
UnitResult ResumeReset(const CommandCall& call, const WaitFor& wait) {
    // An Answer wait comes from the outputs job, so its error is reported. Any other wait is the
    // aborted measurement's end, after which the whole *RST is redone and may wait again for the
    // outputs.
    if (wait.kind == WaitKind::Answer) return ReportJobError(call, wait);
    return Reset(call);
}

UnitResult ClearStatus(const CommandCall& call) {
    call.status.Clear();
    return UnitResult::Done();
}

// *ESE and *SRE: the query answers the mask; the set form stores it without the `unused` bits.
UnitResult EnableMask(const CommandCall& call, uint8_t& mask, uint8_t unused) {
    // The query form takes no parameters; the set form goes through RegisterValue, which requires
    // exactly one.
    if (call.query) {
        if (std::optional<Error> error = CheckArity(call, 0, 0)) return UnitResult::Fail(*error);
        return UnitResult::Answer(Nr1(mask));
    }
    const std::variant<uint8_t, Error> value = RegisterValue(call);
    if (const Error* error = std::get_if<Error>(&value)) return UnitResult::Fail(*error);
    mask = std::get<uint8_t>(value);
    // Unused bits are cleared after storing. For example, *SRE 255 keeps every bit but
    // kRequestServiceBit, so a later *SRE? answers less than was sent.
    mask &= static_cast<uint8_t>(~unused);
    return UnitResult::Done();
}

// *ESE keeps all eight bits.
UnitResult EventEnable(const CommandCall& call) { return EnableMask(call, call.status.eventEnable, 0); }

UnitResult ServiceRequestEnable(const CommandCall& call) {
    return EnableMask(call, call.status.serviceEnable, kRequestServiceBit);
}

UnitResult EventStatus(const CommandCall& call) {
    const uint8_t value = call.status.eventStatus;
    // Reading the event status register clears it, so a second *ESR? answers 0 until new events
    // are set.
    call.status.eventStatus = 0;
    return UnitResult::Answer(Nr1(value));
}

UnitResult StatusByte(const CommandCall& call) { return UnitResult::Answer(Nr1(call.status.StatusByte())); }

// Resume step of *OPC?, the only form that waits: once the measurement it waited for ends, it
// answers 1.
UnitResult OperationCompleted(const CommandCall&, const WaitFor&) { return UnitResult::Answer("1"); }

UnitResult OperationComplete(const CommandCall& call) {
    const std::optional<Measurement>& running = call.instrument.Running();
    if (call.query) {
        // The query holds its answer until the running measurement ends.
        if (running) return UnitResult::Await(WaitKind::MeasurementEnd, running->job);
        return UnitResult::Answer("1");
    }
    // With nothing running, the set form sets the Operation Complete bit at once. While a
    // measurement runs, it only arms a flag in the status for the bit to be set later.
    if (running)
        call.status.operationCompleteArmed = true;
    else
        call.status.eventStatus |= kOperationComplete;
    return UnitResult::Done();
}

UnitResult Wait(const CommandCall& call) {
    // *WAI has no resume step, so it is done as soon as the running measurement ends.
    if (const std::optional<Measurement>& running = call.instrument.Running())
        return UnitResult::Await(WaitKind::MeasurementEnd, running->job);
    return UnitResult::Done();
}

// *TST? answers 0 without running any test.
UnitResult SelfTest(const CommandCall&) { return UnitResult::Answer("0"); }

UnitResult Trigger(const CommandCall& call) {
    // Fails with kTriggerIgnored when no bus-triggered measurement is armed and waiting.
    if (std::optional<Error> error = call.instrument.Trigger()) return UnitResult::Fail(*error);
    return UnitResult::Done();
}

// Each SYSTem:ERRor? removes from the queue the error it answers.
UnitResult SystemError(const CommandCall& call) { return UnitResult::Answer(ErrorResponse(call.status.errors.Pop())); }

// SYSTem:ERRor:ALL? and :CODE:ALL?: every error of the queue, oldest first, the queue emptied;
// "No error" (0) when it is empty.
template <bool codesOnly>
UnitResult SystemErrorAll(const CommandCall& call) {
    std::string text;
    // A do-while, so an empty queue is still popped once and answers its single entry. Errors are
    // joined with commas, oldest first, until Count reaches 0.
    do {
        const Error error = call.status.errors.Pop();
        text += (text.empty() ? "" : ",") + (codesOnly ? std::to_string(error.code) : ErrorResponse(error));
    } while (call.status.errors.Count() > 0);
    return UnitResult::Answer(text);
}

// Like SYSTem:ERRor?, but answers the code alone.
UnitResult SystemErrorCode(const CommandCall& call) { return UnitResult::Answer(std::to_string(call.status.errors.Pop().code)); }

UnitResult SystemErrorCount(const CommandCall& call) {
    return UnitResult::Answer(Nr1(static_cast<int64_t>(call.status.errors.Count())));
}

// The SCPI standard version the server answers to.
UnitResult SystemVersion(const CommandCall&) { return UnitResult::Answer("1999.0"); }

// WithoutParameters wraps every handler that takes no parameters, so extra ones fail with -108
// before the handler runs. *ESE and *SRE check their own counts, because the set form takes one
// and the query none. Only *RST and *OPC have resume steps; *WAI, which also waits, is done when
// its wait ends.
constexpr TreeEntry kRows[] = {
    {"*IDN", CommandId::Identify, false, true, WithoutParameters<Identify>},
    {"*RST", CommandId::Reset, true, false, WithoutParameters<Reset>, ResumeReset},
    {"*CLS", CommandId::ClearStatus, true, false, WithoutParameters<ClearStatus>},
    {"*ESE", CommandId::EventEnable, true, true, EventEnable},
    {"*ESR", CommandId::EventStatus, false, true, WithoutParameters<EventStatus>},
    {"*SRE", CommandId::ServiceRequestEnable, true, true, ServiceRequestEnable},
    {"*STB", CommandId::StatusByte, false, true, WithoutParameters<StatusByte>},
    {"*OPC", CommandId::OperationComplete, true, true, WithoutParameters<OperationComplete>, OperationCompleted},
    {"*WAI", CommandId::Wait, true, false, WithoutParameters<Wait>},
    {"*TST", CommandId::SelfTest, false, true, WithoutParameters<SelfTest>},
    {"*TRG", CommandId::Trigger, true, false, WithoutParameters<Trigger>},
    {"SYSTem:ERRor[:NEXT]", CommandId::SystemError, false, true, WithoutParameters<SystemError>},
    {"SYSTem:ERRor:COUNt", CommandId::SystemErrorCount, false, true, WithoutParameters<SystemErrorCount>},
    {"SYSTem:ERRor:ALL", CommandId::SystemErrorAll, false, true, WithoutParameters<SystemErrorAll<false>>},
    {"SYSTem:ERRor:CODE[:NEXT]", CommandId::SystemErrorCode, false, true, WithoutParameters<SystemErrorCode>},
    {"SYSTem:ERRor:CODE:ALL", CommandId::SystemErrorCodeAll, false, true, WithoutParameters<SystemErrorAll<true>>},
    {"SYSTem:VERSion", CommandId::SystemVersion, false, true, WithoutParameters<SystemVersion>},
};

}  // namespace

// A span over the constexpr array, which lives for the whole program.
std::span<const TreeEntry> CommonRows() { return kRows; }

}  // namespace z210::scpi
