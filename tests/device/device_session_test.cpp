// The device session against the simulated bench: what the enumeration lists, opening by kind,
// the state a run goes through, and a handle released exactly once.
#include <string>
#include <vector>

#include "device_session.h"
#include "sim_fixture.h"

namespace z210test {
namespace {

using z210::ConfigureFailure;
using z210::DeviceKind;
using z210::DeviceSession;
using z210::DeviceState;
using z210::Enumeration;
using z210sim::FaultRule;

// Counts the calls the simulator recorded for an operation. The counts start again with each
// Install, as the checks after Install in the last test rely on.
uint32_t Calls(const char* operation) { return z210sim::CallCount(operation); }

// The call-th call of operation (every call for 0) returns result.
FaultRule Fault(const char* operation, uint32_t call, int32_t result) {
    return {operation, "", call, FaultRule::Action::Fail, result, 0};
}

// Tests that do not call Install use the bench SimBench sets up, with a board at index 0 and a
// module at index 1.
class Session : public SimBench {};

// Two boards and one module are listed with the boards first. Index 3 is past the list, so it
// gives no kind and an empty serial.
TEST_F(Session, ListsBoardsFirstWithTheirKindsAndSerials) {
    Install(z210sim::BenchOf(2, 1));
    DeviceSession session;
    ASSERT_EQ(session.Enumerate(), Enumeration::Listed);
    ASSERT_EQ(session.DeviceCount(), 3u);
    const DeviceKind kinds[] = {DeviceKind::Board, DeviceKind::Board, DeviceKind::Module};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(session.KindAt(i), kinds[i]) << i;
        EXPECT_EQ(session.SerialAt(i), bench_.devices[i].serial) << i;
    }
    EXPECT_EQ(session.KindAt(3), DeviceKind::None);
    EXPECT_EQ(session.SerialAt(3), "");
    EXPECT_EQ(z210::DeviceTypeText(DeviceKind::Board), "P-210");
    EXPECT_EQ(z210::DeviceTypeText(DeviceKind::Module), "U-210");
    EXPECT_EQ(z210::DeviceTypeText(DeviceKind::None), "");
}

TEST_F(Session, EnumerationOutcomes) {
    struct Case {
        const char* what;
        int boards, modules;
        FaultRule fault;  // none without an operation
        Enumeration expected;
    };
    // Sixteen devices are listed and seventeen are refused. Call 1 of a serial-list operation is
    // the count and call 2 the listing; failing them gives CountFailed and ListFailed. A listing
    // that returns one module fewer than counted also gives ListFailed.
    const Case cases[] = {
        {"sixteen", 10, 6, {}, Enumeration::Listed},
        {"seventeen", 10, 7, {}, Enumeration::TooMany},
        {"none attached", 0, 0, {}, Enumeration::NoDevices},
        {"no handle", 1, 1, Fault("Z210_Create", 0, Z210_ERR_INJECTED), Enumeration::NoHandle},
        {"board count", 1, 1, Fault("P210_GetSerialList", 1, Z210_ERR_INJECTED), Enumeration::CountFailed},
        {"module count", 1, 1, Fault("U210_UsbGetSerialList", 1, Z210_ERR_INJECTED), Enumeration::CountFailed},
        {"board list", 1, 1, Fault("P210_GetSerialList", 2, Z210_ERR_INJECTED), Enumeration::ListFailed},
        {"module list", 1, 1, Fault("U210_UsbGetSerialList", 2, Z210_ERR_INJECTED), Enumeration::ListFailed},
        {"module list one short", 1, 2, Fault("U210_UsbGetSerialList", 2, 1), Enumeration::ListFailed},
    };
    for (const Case& c : cases) {
        z210sim::BenchSetup bench = z210sim::BenchOf(c.boards, c.modules);
        // A rule with an empty operation stands for no fault.
        if (!c.fault.operation.empty()) bench.faults.push_back(c.fault);
        Install(bench);
        DeviceSession session;
        EXPECT_EQ(session.Enumerate(), c.expected) << c.what;
        // Any outcome but Listed leaves the session with no devices.
        EXPECT_EQ(session.DeviceCount(), c.expected == Enumeration::Listed ? bench.devices.size() : 0u) << c.what;
        EXPECT_EQ(session.KindAt(0), c.expected == Enumeration::Listed ? DeviceKind::Board : DeviceKind::None)
            << c.what;
    }
}

// A board opens through P210_Open, a module through U210_OpenUsb; the open device's kind and
// serial are the session's until it closes.
TEST_F(Session, OpensEachKindWithItsOwnOperation) {
    DeviceSession session;
    ASSERT_EQ(session.Enumerate(), Enumeration::Listed);
    ASSERT_EQ(session.Open(0), Z210_OK);
    EXPECT_EQ(Calls("P210_Open"), 1u);
    EXPECT_EQ(Calls("U210_OpenUsb"), 0u);
    EXPECT_EQ(session.Kind(), DeviceKind::Board);
    EXPECT_EQ(session.OpenSerial(), Board().serial);

    ASSERT_EQ(session.Close(), Z210_OK);
    EXPECT_EQ(session.Kind(), DeviceKind::None);
    EXPECT_EQ(session.OpenSerial(), "");
    ASSERT_EQ(session.Open(1), Z210_OK);
    EXPECT_EQ(Calls("P210_Open"), 1u);
    EXPECT_EQ(Calls("U210_OpenUsb"), 1u);
    EXPECT_EQ(session.Kind(), DeviceKind::Module);
    EXPECT_EQ(session.OpenSerial(), bench_.devices[1].serial);
    ASSERT_EQ(session.Configure(), ConfigureFailure::None);
    // After Configure, the module's own serial comes back through the device information.
    EXPECT_EQ(std::string(session.DeviceInfo().Serial), bench_.devices[1].serial);  // the module answered

    // Index 2 is past the two listed devices, so Open fails before calling either open operation.
    EXPECT_EQ(session.Open(2), Z210_ERR_NO_DEVICE);  // beyond the list: no call
    EXPECT_EQ(Calls("P210_Open") + Calls("U210_OpenUsb"), 2u);
}

// The state records the furthest step the run reached: Open sets Opened and Configure sets
// Configured. Enumerate, Close and a failed reopen leave the state as it was. Only ResetState
// returns it to None, and it does so without closing the device.
TEST_F(Session, StateFollowsTheSuccessfulSteps) {
    z210sim::BenchSetup bench = z210sim::BenchOf(1, 0);
    bench.devices[0].hasDac = false;
    Install(bench);
    DeviceSession session;
    EXPECT_EQ(session.State(), DeviceState::None);
    ASSERT_EQ(session.Enumerate(), Enumeration::Listed);
    EXPECT_EQ(session.State(), DeviceState::None);
    ASSERT_EQ(session.Open(0), Z210_OK);
    EXPECT_EQ(session.State(), DeviceState::Opened);
    // Closing and a failed reopen leave the state where the run had brought it.
    ASSERT_EQ(session.Close(), Z210_OK);
    // Call 0 makes every P210_Open fail, and Open hands the injected code back unchanged.
    z210sim::AddFault(Fault("P210_Open", 0, -14));
    EXPECT_EQ(session.Open(0), -14);
    EXPECT_EQ(session.State(), DeviceState::Opened);
    EXPECT_EQ(session.Kind(), DeviceKind::None);
    z210sim::ClearFaults();
    ASSERT_EQ(session.Open(0), Z210_OK);
    ASSERT_EQ(session.Configure(), ConfigureFailure::None);
    EXPECT_EQ(session.State(), DeviceState::Configured);
    // This bench's only board was built without a DAC.
    EXPECT_FALSE(session.HasDac());
    session.ResetState();
    EXPECT_EQ(session.State(), DeviceState::None);
    EXPECT_EQ(session.Kind(), DeviceKind::Board);  // the device stays open

    Install(z210sim::BenchOf(1, 0));
    DeviceSession withDac;
    ASSERT_EQ(withDac.Enumerate(), Enumeration::Listed);
    ASSERT_EQ(withDac.Open(0), Z210_OK);
    ASSERT_EQ(withDac.Configure(), ConfigureFailure::None);
    EXPECT_TRUE(withDac.HasDac());
}

// Each configuration step failing stops the rest, is named, and leaves the device opened only.
TEST_F(Session, ConfigurationStopsAtTheFailingStep) {
    // devInfoCalls is 0 for every step before Z210_GetDevInfo, so a failure there keeps Configure
    // from reaching it; a failing GetDevInfo is itself called once.
    struct Case {
        const char* operation;
        ConfigureFailure expected;
        uint32_t devInfoCalls;
    };
    const Case cases[] = {
        {"Z210_StreamsStop", ConfigureFailure::StreamsStop, 0},
        {"Z210_SetRefFreq", ConfigureFailure::RefFreq, 0},
        {"Z210_SetSyncMode", ConfigureFailure::SyncMode, 0},
        {"Z210_SetSyncStartMode", ConfigureFailure::SyncStartMode, 0},
        {"Z210_GetDevInfo", ConfigureFailure::DevInfo, 1},
    };
    for (const Case& c : cases) {
        z210sim::BenchSetup bench = z210sim::DefaultBench();
        // Call 0 fails every call of that operation with an arbitrary negative code.
        bench.faults.push_back(Fault(c.operation, 0, -14));
        Install(bench);
        DeviceSession session;
        ASSERT_EQ(session.Enumerate(), Enumeration::Listed) << c.operation;
        ASSERT_EQ(session.Open(0), Z210_OK) << c.operation;
        EXPECT_EQ(session.Configure(), c.expected) << c.operation;
        EXPECT_EQ(session.State(), DeviceState::Opened) << c.operation;
        EXPECT_EQ(Calls("Z210_GetDevInfo"), c.devInfoCalls) << c.operation;
    }
}

TEST_F(Session, TheReferenceIsTheInternalTwoMegahertz) {
    DeviceSession session;
    ASSERT_EQ(session.Enumerate(), Enumeration::Listed);
    ASSERT_EQ(session.Open(0), Z210_OK);
    ASSERT_EQ(session.Configure(), ConfigureFailure::None);
    double hz = 0;
    ASSERT_EQ(Z210_GetRefFreqValue(session.Handle(), &hz), Z210_OK);
    // Configure sets the reference, read back here in hertz through the library.
    EXPECT_EQ(hz, 2000000.0);
}

// One handle per session, reused by every enumeration; closed and freed once at release, and no
// call at all without a handle.
TEST_F(Session, ReleasesItsHandleExactlyOnce) {
    {
        // A session that never enumerated has no handle. Open and Close report a bad handle,
        // Configure fails at its first step, and Release has nothing to do.
        DeviceSession unused;
        EXPECT_EQ(unused.Open(0), Z210_ERR_BAD_HANDLE);
        EXPECT_EQ(unused.Close(), Z210_ERR_BAD_HANDLE);
        EXPECT_EQ(unused.Configure(), ConfigureFailure::StreamsStop);
        unused.Release();
        EXPECT_EQ(unused.Handle(), nullptr);
    }
    // None of those calls reached the library.
    for (const char* operation : {"Z210_Create", "Z210_Close", "Z210_Free", "Z210_StreamsStop"})
        EXPECT_EQ(Calls(operation), 0u) << operation;

    {
        DeviceSession session;
        ASSERT_EQ(session.Enumerate(), Enumeration::Listed);
        ASSERT_EQ(session.Open(0), Z210_OK);
        // The second Enumerate closes the open board, hence one Z210_Close, but keeps the handle,
        // hence one Z210_Create.
        ASSERT_EQ(session.Enumerate(), Enumeration::Listed);  // closes, keeps the handle
        EXPECT_EQ(session.Kind(), DeviceKind::None);
        ASSERT_EQ(session.Open(1), Z210_OK);
        EXPECT_EQ(Calls("Z210_Create"), 1u);
        EXPECT_EQ(Calls("Z210_Close"), 1u);
        // Release closes the open module and frees the handle; the second Release finds no handle
        // and calls nothing.
        session.Release();
        session.Release();
        EXPECT_EQ(session.Handle(), nullptr);
        EXPECT_EQ(session.State(), DeviceState::None);
        EXPECT_EQ(Calls("Z210_Close"), 2u);
        EXPECT_EQ(Calls("Z210_Free"), 1u);
    }
    EXPECT_EQ(Calls("Z210_Close"), 2u);  // the destructor found nothing left
    EXPECT_EQ(Calls("Z210_Free"), 1u);

    Install(z210sim::DefaultBench());
    {
        DeviceSession session;
        ASSERT_EQ(session.Enumerate(), Enumeration::Listed);
        ASSERT_EQ(session.Open(0), Z210_OK);
    }
    // Without a Release, the destructor closes and frees the open session.
    EXPECT_EQ(Calls("Z210_Close"), 1u);  // released by the destructor
    EXPECT_EQ(Calls("Z210_Free"), 1u);

    Install(z210sim::DefaultBench());
    {
        DeviceSession session;
        ASSERT_EQ(session.Enumerate(), Enumeration::Listed);
        ASSERT_EQ(session.Open(0), Z210_OK);
        z210sim::AddFault(Fault("Z210_Close", 0, -14));
        session.Release();  // a failing close is not repeated, and the handle is freed all the same
    }
    EXPECT_EQ(Calls("Z210_Close"), 1u);
    EXPECT_EQ(Calls("Z210_Free"), 1u);
}

}  // namespace
}  // namespace z210test
