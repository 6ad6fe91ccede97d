// The VXI-11 core and abort channels on the interpreter with a scripted device side: RPC records
// in, reply records out, as a client on a socket would see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "interpreter_fixture.h"
#include "scpi/vxi11/core_channel.h"
#include "scpi/vxi11/xdr.h"

namespace {

using namespace z210::scpi;
using namespace z210::scpi::vxi11;
using namespace z210test;
using namespace std::chrono_literals;

// The interpreter's responses to the link they belong to, every other one to the raw clients.
class Router : public ReplyPort {
public:
    // A session owned by a link goes to the core channel, which answers the link's waiting read.
    // All other sessions go to the raw Replies. core stays null until the fixture's constructor
    // sets it, and a null core sends everything raw.
    void Reply(SessionId session, const std::string& line) override {
        if (core && core->Owns(session))
            core->Reply(session, line);
        else
            raw.Reply(session, line);
    }
    void Log(const std::string& text) override { raw.Log(text); }

    CoreChannel* core = nullptr;
    Replies raw;
};

// The fields of a device_read reply in wire order: error, reason, then the opaque data.
struct ReadReply {
    int32_t error = 0;
    int32_t reason = 0;
    std::string data;
};

class Vxi11CoreTest : public ::testing::Test {
protected:
    // The router is wired to the core after both exist, so responses to link sessions reach the
    // channel.
    Vxi11CoreTest() { router.core = &core; }

    // The reply record to a call of the connection; nothing while the call waits.
    std::optional<std::string> Call(uint32_t proc, const std::string& arguments, ConnectionId connection = 1,
                                    uint32_t program = kCoreProgram, uint32_t version = kChannelVersion) {
        // A reply is detected by the connection's record count growing. A queued or waiting call
        // sends nothing, so nullopt is returned, and its reply is found later in sent.
        const size_t before = sent[connection].size();
        core.Receive(connection, CallRecord(++xid, program, version, proc, arguments), now);
        if (sent[connection].size() == before) return std::nullopt;
        return sent[connection].back();
    }
    // The results of an accepted, successful reply; the reply is kept for the reader.
    XdrReader Results(const std::optional<std::string>& reply) {
        // The reply goes into a deque so the string_view given to XdrReader stays valid:
        // emplace_back on a deque never moves earlier elements.
        EXPECT_TRUE(reply);
        const std::string& kept = keptReplies.emplace_back(reply.value_or(""));
        EXPECT_EQ(AcceptStatOf(kept), 0u);
        // Results start after 24 bytes, the xid, message type, reply status, verifier flavour,
        // empty verifier length and accept_stat of an ONC RPC reply.
        return XdrReader(std::string_view(kept).substr(std::min<size_t>(24, kept.size())));
    }
    static uint32_t AcceptStatOf(const std::string& reply) {
        // Offset 20 is the accept_stat of a reply with an empty verifier: 0 is success, 4 garbage
        // arguments. 99 marks a reply too short to hold it.
        XdrReader in(std::string_view(reply).substr(std::min<size_t>(20, reply.size())));
        return in.U32().value_or(99);
    }
    int32_t ErrorOf(const std::optional<std::string>& reply) { return Results(reply).I32().value_or(-1); }

    // Create_link arguments in wire order: client id 42, lock flag, lock timeout, device name. The
    // reply holds error, link id, abort port and the largest receive size. A refused link returns
    // id 0 and reports its code through error.
    uint32_t CreateLink(ConnectionId connection = 1, const std::string& name = "inst0", bool lock = false,
                        uint32_t lockTimeout = 0, int32_t* error = nullptr) {
        XdrWriter out;
        out.I32(42);
        out.Bool(lock);
        out.U32(lockTimeout);
        out.Opaque(name);
        XdrReader in = Results(Call(static_cast<uint32_t>(CoreProc::CreateLink), out.Bytes(), connection));
        const int32_t code = in.I32().value_or(-1);
        if (error) *error = code;
        const uint32_t lid = in.U32().value_or(0);
        EXPECT_EQ(in.U32(), 4880u);  // the abort channel's port
        EXPECT_EQ(in.U32(), kMaxRecvSize);
        return lid;
    }
    std::optional<std::string> Write(uint32_t lid, const std::string& data, uint32_t flags = kFlagEnd,
                                     uint32_t lockTimeout = 0, ConnectionId connection = 1) {
        XdrWriter out;
        // Device_write fields: link, io_timeout of 1000 ms, lock_timeout, flags, then the data as
        // opaque.
        for (const uint32_t word : {lid, 1000u, lockTimeout, flags}) out.U32(word);
        out.Opaque(data);
        return Call(static_cast<uint32_t>(CoreProc::DeviceWrite), out.Bytes(), connection);
    }
    std::optional<std::string> Read(uint32_t lid, uint32_t size = 1000, uint32_t flags = 0, char termChar = 0,
                                    ConnectionId connection = 1) {
        XdrWriter out;
        // Device_read fields: link, requested size, io_timeout 1000 ms, lock_timeout 0, flags,
        // then the term character as a signed word.
        for (const uint32_t word : {lid, size, 1000u, 0u, flags}) out.U32(word);
        out.I32(termChar);
        return Call(static_cast<uint32_t>(CoreProc::DeviceRead), out.Bytes(), connection);
    }
    ReadReply ReadOf(const std::optional<std::string>& reply) {
        XdrReader in = Results(reply);
        ReadReply read;
        read.error = in.I32().value_or(-1);
        read.reason = in.I32().value_or(-1);
        // A missing or malformed data field becomes "?", so it fails any data comparison instead
        // of looking empty.
        read.data = std::string(in.Opaque(1 << 20).value_or("?"));
        return read;
    }
    std::optional<std::string> Generic(CoreProc proc, uint32_t lid, uint32_t flags = 0, uint32_t lockTimeout = 0,
                                       ConnectionId connection = 1) {
        XdrWriter out;
        for (const uint32_t word : {lid, flags, lockTimeout}) out.U32(word);
        // Device_lock carries only link, flags and lock_timeout; the other generic procedures add
        // an io_timeout of 1000 ms.
        if (proc != CoreProc::DeviceLock) out.U32(1000);
        return Call(static_cast<uint32_t>(proc), out.Bytes(), connection);
    }
    // For procedures whose only argument is a link id (device_unlock, destroy_link, device_abort);
    // program selects the abort program for device_abort.
    std::optional<std::string> LinkCall(CoreProc proc, uint32_t lid, ConnectionId connection = 1,
                                        uint32_t program = kCoreProgram) {
        XdrWriter out;
        out.U32(lid);
        return Call(static_cast<uint32_t>(proc), out.Bytes(), connection, program);
    }
    std::string RawQuery(SessionId raw, const std::string& line) {
        const size_t before = router.raw.lines[raw].size();
        interpreter.Receive(raw, {false, line});
        // An empty string means the command gave no response line, as SYST:LOCK:REL does.
        return router.raw.lines[raw].size() == before ? "" : router.raw.lines[raw].back();
    }
    // Time moves only here: Poll at the new time lets the core answer calls whose deadline has
    // passed.
    void Pass(std::chrono::milliseconds time) {
        now += time;
        core.Poll(now);
    }

    ScriptedDevice device;
    Router router;
    Interpreter interpreter{TestInstrument(true), device, router};
    std::map<ConnectionId, std::vector<std::string>> sent;
    size_t rawClients = 0;
    // Declared after interpreter, sent, rawClients and router, so everything the core and its
    // callbacks use is already built. Records go to sent per connection, and the raw client count
    // comes from rawClients.
    CoreChannel core{interpreter,
                     {[this](ConnectionId id, std::string record) { sent[id].push_back(std::move(record)); },
                      [this] { return rawClients; }, [this](const std::string& text) { router.raw.Log(text); }},
                     4};
    uint32_t xid = 0;
    std::deque<std::string> keptReplies;
    Clock::time_point now = Clock::time_point() + 1h;

    // Create_link replies must report 4880 as the abort port, which CreateLink checks.
    void SetUp() override { core.SetAbortPort(4880); }
};

TEST_F(Vxi11CoreTest, AQueryWrittenAndReadAsPyvisaDoes) {
    const uint32_t lid = CreateLink();
    ASSERT_NE(lid, 0u);
    // "*IDN?\n" is 6 bytes, so the write reply is error 0 with size 6.
    XdrReader written = Results(Write(lid, "*IDN?\n"));
    EXPECT_EQ(written.I32(), 0);
    EXPECT_EQ(written.U32(), 6u);
    const ReadReply read = ReadOf(Read(lid));
    EXPECT_EQ(read.error, 0);
    EXPECT_EQ(read.reason, kReasonEnd);
    EXPECT_EQ(read.data, "Z210,P-210,21040517,1.5\n");
}

TEST_F(Vxi11CoreTest, EndEndsTheLineAndPiecesComeAsAsked) {
    const uint32_t lid = CreateLink();
    // Flags 0 means no END, so "*ESE 36;" waits for the END write and the line is "*ESE 36;*ESE?".
    // The 36 is then read one byte at a time and the rest, ending with the END reason.
    EXPECT_EQ(ErrorOf(Write(lid, "*ESE 36;", 0)), 0);
    EXPECT_EQ(ErrorOf(Write(lid, "*ESE?")), 0);  // END: the line is complete without its line feed
    EXPECT_EQ(ReadOf(Read(lid, 1)).data, "3");
    const ReadReply rest = ReadOf(Read(lid, 10));
    EXPECT_EQ(rest.data, "6\n");
    EXPECT_EQ(rest.reason, kReasonEnd);
}

TEST_F(Vxi11CoreTest, AReadWaitsForItsResponseOrItsTimeout) {
    const uint32_t lid = CreateLink();
    EXPECT_EQ(ErrorOf(Write(lid, "MEAS:VOLT:DC? (@1)\n")), 0);
    // The scripted device hasn't answered the measurement, so the read waits for its 1000 ms
    // io_timeout. At 500 ms it still waits; at 1100 ms it ends with Timeout and no data.
    EXPECT_FALSE(Read(lid));
    EXPECT_EQ(core.NextDeadline(), now + 1000ms);  // its io_timeout, not its lock_timeout of 0
    Pass(500ms);
    EXPECT_EQ(sent[1].size(), 2u);  // the link and the write: the read still waits
    Pass(600ms);
    const ReadReply late = ReadOf(sent[1].back());
    EXPECT_EQ(late.error, static_cast<int32_t>(DeviceError::Timeout));
    EXPECT_EQ(late.data, "");
}

TEST_F(Vxi11CoreTest, CallsOfOneConnectionAreAnsweredInOrder) {
    const uint32_t lid = CreateLink();
    // The read waits, so the write behind it is queued, not run. After the read's timeout at 1 s
    // the write runs, giving link, read and write replies in that order. The next read then gets
    // the identity.
    EXPECT_FALSE(Read(lid));
    EXPECT_FALSE(Write(lid, "*IDN?\n"));  // queued behind the read
    EXPECT_EQ(core.Queued(1), 1u);
    Pass(1s);
    EXPECT_EQ(core.Queued(1), 0u);
    ASSERT_EQ(sent[1].size(), 3u);
    EXPECT_EQ(ReadOf(sent[1][1]).error, static_cast<int32_t>(DeviceError::Timeout));
    EXPECT_EQ(ErrorOf(sent[1][2]), 0);
    EXPECT_EQ(ReadOf(Read(lid)).data, "Z210,P-210,21040517,1.5\n");
}

TEST_F(Vxi11CoreTest, RpcFailuresAreAnsweredAsTheProtocolSays) {
    struct Case {
        const char* what;
        uint32_t program;
        uint32_t version;
        uint32_t proc;
        std::string arguments;
        uint32_t stat;
    };
    // Accept_stat: 1 unknown program, 2 unknown version, 3 unknown procedure, 4 garbage arguments.
    // Device_write's 16 zero bytes fill its four words, and the length 0x1000 names data that
    // isn't there. Destroy_link's 8 bytes leave 4 over.
    const std::vector<Case> cases{
        {"another program", 100003, 1, 0, "", 1},
        {"another version", kCoreProgram, 2, 0, "", 2},
        {"an unknown procedure", kCoreProgram, 1, 99, "", 3},
        {"an unknown abort procedure", kAbortProgram, 1, 2, "", 3},
        {"create_link cut short", kCoreProgram, 1, 10, std::string(8, '\0'), 4},
        {"device_write with a length over the data", kCoreProgram, 1, 11, std::string(16, '\0') + "\0\0\x10\0", 4},
        {"destroy_link with bytes left", kCoreProgram, 1, 23, std::string(8, '\0'), 4},
        {"the null procedure", kCoreProgram, 1, 0, "", 0},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> reply = Call(c.proc, c.arguments, 1, c.program, c.version);
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(AcceptStatOf(*reply), c.stat) << c.what;
    }
    const std::string call = CallRecord(77, kCoreProgram, 1, 0, "");
    // Bytes 8 to 11 of a call are the RPC version; changing it to 3 must bring an RPC mismatch
    // reply. Then a short record and a reply record (not a call) are refused and nothing is sent.
    core.Receive(1, call.substr(0, 8) + std::string("\0\0\0\3", 4) + call.substr(12), now);  // RPC version 3
    EXPECT_EQ(sent[1].back(), RpcMismatchReply(77));
    const size_t before = sent[1].size();
    EXPECT_FALSE(core.Receive(1, "garbage", now));
    EXPECT_FALSE(core.Receive(1, RpcMismatchReply(78), now));
    EXPECT_EQ(sent[1].size(), before);
}

TEST_F(Vxi11CoreTest, EveryCutOfValidArgumentsIsGarbage) {
    const uint32_t lid = CreateLink();
    const auto words = [](std::initializer_list<uint32_t> values, std::optional<std::string> opaque = std::nullopt) {
        XdrWriter out;
        for (const uint32_t value : values) out.U32(value);
        if (opaque) out.Opaque(*opaque);
        return out.Take();
    };
    const std::vector<std::pair<CoreProc, std::string>> calls{
        {CoreProc::CreateLink, words({0, 0, 0}, "inst0")},
        {CoreProc::DeviceWrite, words({lid, 1000, 0, kFlagEnd}, "*CLS\n")},
        {CoreProc::DeviceRead, words({lid, 100, 0, 0, 0, 0})},
        {CoreProc::DeviceReadStb, words({lid, 0, 0, 0})},
        {CoreProc::DeviceLock, words({lid, 0, 0})},
        {CoreProc::DeviceUnlock, words({lid})},
        {CoreProc::DeviceEnableSrq, words({lid, 1}, "h")},
        {CoreProc::DeviceDocmd, words({lid, 0, 0, 0, 1, 1, 1}, "x")},
        {CoreProc::DestroyLink, words({lid})},
        {CoreProc::CreateIntrChan, words({1, 2, 3, 4, 5})},
    };
    // Each valid argument set cut at any length, or padded with 4 bytes, must be garbage arguments
    // and must not act. After all of them the one link is still there and still writes.
    for (const auto& [proc, arguments] : calls) {
        for (size_t cut = 0; cut < arguments.size(); ++cut) {
            const std::optional<std::string> reply = Call(static_cast<uint32_t>(proc), arguments.substr(0, cut));
            ASSERT_TRUE(reply) << static_cast<int>(proc) << " cut at " << cut;
            EXPECT_EQ(AcceptStatOf(*reply), 4u) << static_cast<int>(proc) << " cut at " << cut;
        }
        EXPECT_EQ(AcceptStatOf(Call(static_cast<uint32_t>(proc), arguments + "xxxx").value_or("")), 4u);
    }
    EXPECT_EQ(core.Links(), 1u);
    EXPECT_EQ(ErrorOf(Write(lid, "*IDN?\n")), 0);
}

TEST_F(Vxi11CoreTest, AnUnknownLinkIsError4) {
    const uint32_t lid = CreateLink();
    const uint32_t other = CreateLink(2);
    // lid + 100 was never created, and other belongs to connection 2, so both are unknown on
    // connection 1 and every procedure answers 4. Destroying the own link succeeds, and writing to
    // it then gives 4.
    for (const uint32_t bad : {lid + 100, other}) {
        EXPECT_EQ(ErrorOf(Write(bad, "*IDN?\n")), 4);
        EXPECT_EQ(ReadOf(Read(bad)).error, 4);
        for (const CoreProc proc : {CoreProc::DeviceReadStb, CoreProc::DeviceTrigger, CoreProc::DeviceClear,
                                    CoreProc::DeviceRemote, CoreProc::DeviceLocal, CoreProc::DeviceLock})
            EXPECT_EQ(ErrorOf(Generic(proc, bad)), 4) << static_cast<int>(proc);
        EXPECT_EQ(ErrorOf(LinkCall(CoreProc::DeviceUnlock, bad)), 4);
        EXPECT_EQ(ErrorOf(LinkCall(CoreProc::DestroyLink, bad)), 4);
    }
    EXPECT_EQ(ErrorOf(LinkCall(CoreProc::DestroyLink, lid)), 0);
    EXPECT_EQ(ErrorOf(Write(lid, "*IDN?\n")), 4);
}

TEST_F(Vxi11CoreTest, LinksAreRefusedBeyondTheClientLimitAndForOtherDevices) {
    int32_t error = -1;
    // "gpib0,5" is refused as NotAccessible, while "INST0" is taken, so the name is matched
    // without regard to case.
    EXPECT_EQ(CreateLink(1, "gpib0,5", false, 0, &error), 0u);
    EXPECT_EQ(error, static_cast<int32_t>(DeviceError::NotAccessible));
    // The two raw clients the callback reports count against the client limit. Two links are taken
    // and the third is refused with OutOfResources. Closing connection 2 frees its link and makes
    // room again.
    rawClients = 2;
    EXPECT_NE(CreateLink(1, "INST0"), 0u);
    EXPECT_NE(CreateLink(2), 0u);
    EXPECT_EQ(CreateLink(3, "inst0", false, 0, &error), 0u);
    EXPECT_EQ(error, static_cast<int32_t>(DeviceError::OutOfResources));
    EXPECT_EQ(core.Links(), 2u);
    core.Closed(2);
    EXPECT_EQ(core.Links(), 1u);
    EXPECT_NE(CreateLink(3), 0u);
}

TEST_F(Vxi11CoreTest, TheLockIsTheInstrumentsLockForRawClientsAndLinks) {
    const uint32_t lid = CreateLink();
    const SessionId raw = interpreter.Open();
    // The raw session takes the instrument lock, so the link's lock, write and read give Locked,
    // and unlock without holding the lock gives NoLock.
    EXPECT_EQ(RawQuery(raw, "SYST:LOCK:REQ?"), "1\n");
    EXPECT_EQ(ErrorOf(Generic(CoreProc::DeviceLock, lid)), static_cast<int32_t>(DeviceError::Locked));
    EXPECT_EQ(ErrorOf(Write(lid, "*IDN?\n")), static_cast<int32_t>(DeviceError::Locked));
    EXPECT_EQ(ReadOf(Read(lid)).error, static_cast<int32_t>(DeviceError::Locked));
    EXPECT_EQ(ErrorOf(LinkCall(CoreProc::DeviceUnlock, lid)), static_cast<int32_t>(DeviceError::NoLock));

    // With wait-lock and a 2000 ms lock_timeout the write waits. The raw client releases the lock
    // after 1 s, and the next Poll runs the write.
    EXPECT_FALSE(Write(lid, "*IDN?\n", kFlagEnd | kFlagWaitLock, 2000));  // waits for the lock
    Pass(1s);
    EXPECT_EQ(RawQuery(raw, "SYST:LOCK:REL"), "");
    Pass(10ms);
    EXPECT_EQ(ErrorOf(sent[1].back()), 0);
    EXPECT_EQ(ReadOf(Read(lid)).data, "Z210,P-210,21040517,1.5\n");

    // A second device_lock while holding it still succeeds, but one unlock frees it: the second
    // unlock gives NoLock and the raw client can lock again. No SCPI error is queued meanwhile.
    EXPECT_EQ(ErrorOf(Generic(CoreProc::DeviceLock, lid)), 0);
    EXPECT_EQ(ErrorOf(Generic(CoreProc::DeviceLock, lid)), 0);  // held already
    EXPECT_EQ(RawQuery(raw, "SYST:LOCK:REQ?"), "0\n");
    EXPECT_EQ(ErrorOf(LinkCall(CoreProc::DeviceUnlock, lid)), 0);
    EXPECT_EQ(ErrorOf(LinkCall(CoreProc::DeviceUnlock, lid)), static_cast<int32_t>(DeviceError::NoLock));
    EXPECT_EQ(RawQuery(raw, "SYST:LOCK:REQ?"), "1\n");
    EXPECT_EQ(RawQuery(raw, "SYST:ERR?"), "0,\"No error\"\n");
}

TEST_F(Vxi11CoreTest, AWaitForTheLockEndsWithItsTimeout) {
    const uint32_t lid = CreateLink();
    const SessionId raw = interpreter.Open();
    EXPECT_EQ(RawQuery(raw, "SYST:LOCK:REQ?"), "1\n");
    // The wait ends at the 300 ms lock_timeout: nothing at 299 ms, Locked at 300 ms, and no
    // deadline is left.
    EXPECT_FALSE(Generic(CoreProc::DeviceLock, lid, kFlagWaitLock, 300));
    EXPECT_EQ(core.NextDeadline(), now + 300ms);
    Pass(299ms);
    EXPECT_EQ(sent[1].size(), 1u);
    Pass(1ms);
    EXPECT_EQ(ErrorOf(sent[1].back()), static_cast<int32_t>(DeviceError::Locked));
    EXPECT_FALSE(core.NextDeadline());
}

TEST_F(Vxi11CoreTest, ALinkThatGoesFreesTheLock) {
    // Both destroy_link and closing the connection must free a lock taken at create_link. A
    // create_link asking for the lock elsewhere gets Locked and id 0. The raw client releases at
    // the end, so the second pass starts unlocked.
    for (const bool closeConnection : {false, true}) {
        int32_t error = -1;
        const uint32_t lid = CreateLink(1, "inst0", true, 0, &error);
        EXPECT_EQ(error, 0);
        const SessionId raw = interpreter.Open();
        EXPECT_EQ(RawQuery(raw, "SYST:LOCK:REQ?"), "0\n");
        EXPECT_EQ(CreateLink(2, "inst0", true, 0, &error), 0u);  // create_link with the lock taken elsewhere
        EXPECT_EQ(error, static_cast<int32_t>(DeviceError::Locked));
        if (closeConnection)
            core.Closed(1);
        else
            EXPECT_EQ(ErrorOf(LinkCall(CoreProc::DestroyLink, lid)), 0);
        EXPECT_EQ(RawQuery(raw, "SYST:LOCK:REQ?"), "1\n");
        EXPECT_EQ(RawQuery(raw, "SYST:LOCK:REL"), "");
        EXPECT_EQ(core.Links(), 0u);
    }
}

TEST_F(Vxi11CoreTest, DeviceAbortEndsTheWaitingCall) {
    const uint32_t lid = CreateLink();
    EXPECT_FALSE(Read(lid));
    // Device_abort comes on another connection through the abort program. An unknown link gives 4.
    // The right link ends connection 1's waiting read with Abort, and a second abort with nothing
    // waiting still succeeds.
    EXPECT_EQ(ErrorOf(LinkCall(static_cast<CoreProc>(kDeviceAbortProc), lid + 1, 2, kAbortProgram)), 4);
    EXPECT_EQ(ErrorOf(LinkCall(static_cast<CoreProc>(kDeviceAbortProc), lid, 2, kAbortProgram)), 0);
    EXPECT_EQ(ReadOf(sent[1].back()).error, static_cast<int32_t>(DeviceError::Abort));
    EXPECT_EQ(ErrorOf(LinkCall(static_cast<CoreProc>(kDeviceAbortProc), lid, 2, kAbortProgram)), 0);  // nothing waits
}

TEST_F(Vxi11CoreTest, StatusByteClearAndTrigger) {
    const uint32_t lid = CreateLink();
    // *ESE 255 enables every event, so *OPC sets ESB (0x20). The unread identity sets MAV (0x10).
    // Device_clear drops the output, clearing MAV but not ESB, so the next read has nothing and
    // times out.
    EXPECT_EQ(ErrorOf(Write(lid, "*SRE 0;*ESE 255;*OPC;*IDN?\n")), 0);
    XdrReader stb = Results(Generic(CoreProc::DeviceReadStb, lid));
    EXPECT_EQ(stb.I32(), 0);
    EXPECT_EQ(stb.U32(), 0x20u | 0x10u);  // ESB from *OPC, MAV from the unread identity
    EXPECT_EQ(ErrorOf(Generic(CoreProc::DeviceClear, lid)), 0);
    XdrReader cleared = Results(Generic(CoreProc::DeviceReadStb, lid));
    EXPECT_EQ(cleared.I32(), 0);
    EXPECT_EQ(cleared.U32(), 0x20u);
    EXPECT_FALSE(Read(lid));
    Pass(1s);
    EXPECT_EQ(ReadOf(sent[1].back()).error, static_cast<int32_t>(DeviceError::Timeout));
    // device_trigger is *TRG on the link's session: with no scan waiting for it, "Trigger ignored".
    EXPECT_EQ(ErrorOf(Generic(CoreProc::DeviceTrigger, lid)), 0);
    EXPECT_EQ(ErrorOf(Write(lid, "SYST:ERR?\n")), 0);
    EXPECT_EQ(ReadOf(Read(lid)).data, "-211,\"Trigger ignored;no measurement waits for *TRG\"\n");
    EXPECT_EQ(ErrorOf(Generic(CoreProc::DeviceRemote, lid)), 0);
    EXPECT_EQ(ErrorOf(Generic(CoreProc::DeviceLocal, lid)), 0);
}

TEST_F(Vxi11CoreTest, WhatTheServerDoesNotDoIsSaid) {
    const uint32_t lid = CreateLink();
    XdrWriter srq;
    srq.U32(lid);
    srq.Bool(true);
    srq.Opaque("handle");
    // Enable_srq, create_intr_chan and docmd answer error 8, while destroy_intr_chan, with no
    // arguments, answers 6.
    EXPECT_EQ(ErrorOf(Call(static_cast<uint32_t>(CoreProc::DeviceEnableSrq), srq.Bytes())), 8);
    XdrWriter intr;
    for (const uint32_t word : {0x7F000001u, 5000u, 0x0607B1u, 1u, 0u}) intr.U32(word);
    EXPECT_EQ(ErrorOf(Call(static_cast<uint32_t>(CoreProc::CreateIntrChan), intr.Bytes())), 8);
    EXPECT_EQ(ErrorOf(Call(static_cast<uint32_t>(CoreProc::DestroyIntrChan), "")), 6);
    XdrWriter docmd;
    for (const uint32_t word : {lid, 0u, 1000u, 0u, 0x20000u}) docmd.U32(word);
    docmd.Bool(true);
    docmd.I32(1);
    docmd.Opaque("x");
    EXPECT_EQ(ErrorOf(Call(static_cast<uint32_t>(CoreProc::DeviceDocmd), docmd.Bytes())), 8);
}

}  // namespace
