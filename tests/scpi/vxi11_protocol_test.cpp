// XDR, record marking, ONC RPC messages and device_read's pieces, from bytes, with hostile input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scpi/vxi11/link_output.h"
#include "scpi/vxi11/portmap_messages.h"
#include "scpi/vxi11/record_marking.h"
#include "scpi/vxi11/rpc_message.h"
#include "scpi/vxi11/vxi11_messages.h"
#include "scpi/vxi11/xdr.h"

namespace {

using namespace z210::scpi::vxi11;
using namespace std::string_literals;

// Opaque data goes out as a four-byte big-endian length, then the bytes, then zero bytes up to the
// next multiple of four. "abcde" is 5 bytes, so it takes 4 + 5 + 3 = 12 bytes, "abcd" needs no
// padding and "" is the length word alone. Each case is read back to check that the reader mirrors
// the writer.
TEST(Xdr, OpaqueDataIsPaddedToFourBytes) {
    struct Case {
        std::string data;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"", "\0\0\0\0"s},
        {"a", "\0\0\0\1a\0\0\0"s},
        {"abcd", "\0\0\0\4abcd"s},
        {"abcde", "\0\0\0\5abcde\0\0\0"s},
    };
    for (const Case& c : cases) {
        XdrWriter out;
        out.Opaque(c.data);
        EXPECT_EQ(out.Bytes(), c.bytes) << c.data;
        XdrReader in(out.Bytes());
        // 16 is the largest length this read accepts, and every case stays under it.
        EXPECT_EQ(in.Opaque(16), c.data);
        EXPECT_TRUE(in.Ok());
        // Nothing left over means the reader also skipped the padding, not only the data.
        EXPECT_EQ(in.Left(), 0u);
    }
}

// -2 as a signed word comes out in two's complement, FF FF FF FE, and true is the word 1.
TEST(Xdr, WordsAreBigEndian) {
    XdrWriter out;
    out.U32(0x0607AF);
    out.I32(-2);
    out.Bool(true);
    EXPECT_EQ(out.Bytes(), "\0\x06\x07\xAF\xFF\xFF\xFF\xFE\0\0\0\1"s);
    XdrReader in(out.Bytes());
    EXPECT_EQ(in.U32(), 0x0607AFu);
    EXPECT_EQ(in.I32(), -2);
    EXPECT_EQ(in.Bool(), true);
}

// Each case fails in a single read. The further U32 then shows that the failure sticks, since a
// reader that went on would still find whole words in several of these inputs.
TEST(Xdr, BadInputFailsTheReaderForGood) {
    const auto word = [](XdrReader& in) { in.U32(); };
    const auto opaque = [](XdrReader& in) { in.Opaque(16); };
    const auto boolean = [](XdrReader& in) { in.Bool(); };
    struct Case {
        const char* what;
        std::string bytes;
        std::function<void(XdrReader&)> read;
    };
    // The length 0x11 is 17, one past the limit of 16 given to Opaque, although all 20 bytes are
    // present. The all-ones length has to be refused with no bytes behind it.
    const std::vector<Case> cases{
        {"a word cut short", "\0\0\1"s, word},
        {"opaque longer than its bytes", "\0\0\0\5abcd"s, opaque},
        {"opaque without its padding", "\0\0\0\5abcde"s, opaque},
        {"opaque over the limit", "\0\0\0\x11" + std::string(20, 'x'), opaque},
        {"a length near 4 GiB", "\xFF\xFF\xFF\xFF"s, opaque},
        {"a boolean that is 2", "\0\0\0\2\0\0\0\1"s, boolean},
    };
    for (const Case& c : cases) {
        XdrReader in(c.bytes);
        c.read(in);
        EXPECT_FALSE(in.Ok()) << c.what;
        EXPECT_EQ(in.U32(), std::nullopt) << c.what;
    }
}

// The header "\0\0\0\3" carries length 3 with the top bit clear, so more follows. "\x80\0\0\2"
// sets the top bit for a last fragment of 2 bytes, giving one record "abcde". Every cut from 0 to
// the whole stream is tried, including cuts inside headers, and the records of both appends are
// joined.
TEST(RecordMarking, ARecordComesWhateverTheStreamIsCutInto) {
    const std::string stream = "\0\0\0\3abc"s + "\x80\0\0\2de"s + FramedRecord("next");
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        // The argument is the size limit for a record, and 100 leaves these records well under it.
        RecordReader reader(100);
        std::vector<std::string> records = reader.Append(std::string_view(stream).substr(0, cut));
        for (std::string& record : reader.Append(std::string_view(stream).substr(cut))) records.push_back(record);
        EXPECT_EQ(records, (std::vector<std::string>{"abcde", "next"})) << "cut at " << cut;
        // Once the last byte is in, nothing may stay buffered.
        EXPECT_FALSE(reader.Partial());
    }
}

// With a limit of 10, the first header alone announces a last fragment of 0x7FFFFFFF bytes. The
// second case sends two fragments of 8, each under the limit but 16 together. Once failed, the
// reader yields nothing more, not even for a well-framed record.
TEST(RecordMarking, ARecordOverTheLimitStopsTheStream) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"one fragment of 2 GiB announced", "\xFF\xFF\xFF\xFF"s},
        {"fragments that add up", "\0\0\0\x08" + std::string(8, 'x') + "\x80\0\0\x08" + std::string(8, 'y')},
    };
    for (const Case& c : cases) {
        RecordReader reader(10);
        EXPECT_TRUE(reader.Append(c.bytes).empty()) << c.what;
        EXPECT_TRUE(reader.Failed()) << c.what;
        EXPECT_TRUE(reader.Append(FramedRecord("ok")).empty()) << c.what;
    }
}

// Two zero-length fragments, the second marked last, make one empty record rather than none.
TEST(RecordMarking, AnEmptyRecordIsARecord) {
    RecordReader reader(10);
    EXPECT_EQ(reader.Append("\0\0\0\0\x80\0\0\0"s), std::vector<std::string>{""});
}

TEST(RpcMessage, ACallIsReadWithItsArguments) {
    // Judging by the checks below, CallRecord takes xid, program, version, procedure and the
    // encoded arguments, and it sets rpcVersion 2 itself.
    const std::string record = CallRecord(7, kCoreProgram, 1, 11, "args");
    const std::optional<RpcCall> call = ReadCall(record);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->xid, 7u);
    EXPECT_EQ(call->rpcVersion, 2u);
    EXPECT_EQ(call->program, kCoreProgram);
    EXPECT_EQ(call->version, 1u);
    EXPECT_EQ(call->procedure, 11u);
    EXPECT_EQ(call->arguments, "args");
}

// Byte 7 is the low byte of the second word, the message type. bigCredentials keeps the first six
// words and then gives credentials of flavor 1 with a 404-byte body, over the 400 bytes the ONC
// RPC standard allows, before an empty verifier. The 39-byte prefix is one byte short of the whole
// call, and the empty string has no header at all.
TEST(RpcMessage, WhatIsNoWholeCallIsNotRead) {
    const std::string call = CallRecord(7, kCoreProgram, 1, 11, "");
    std::string reply = call;
    reply[7] = 1;  // the message type: REPLY
    std::string bigCredentials = call.substr(0, 24) + "\0\0\0\1\0\0\x01\x94"s + std::string(404, 'c') + "\0\0\0\0\0\0\0\0"s;
    for (const std::string& record : {call.substr(0, 39), reply, bigCredentials, std::string()})
        EXPECT_FALSE(ReadCall(record));
    EXPECT_TRUE(ReadCall(call));
}

// An accepted reply is xid, REPLY, reply status 0, an empty verifier (flavor 0, length 0) and the
// accept status. ProgMismatch adds the lowest and highest versions, here 1 and 1. A denied reply
// has status 1, then reject status 0 and the supported RPC versions, 2 to 2.
TEST(RpcMessage, RepliesNameTheirFailure) {
    const std::string header = "\0\0\0\x09\0\0\0\1"s;  // xid 9, REPLY
    const std::string accepted = header + "\0\0\0\0"s + "\0\0\0\0\0\0\0\0"s;
    EXPECT_EQ(AcceptedReply(9, AcceptStat::Success, "res"), accepted + "\0\0\0\0res"s);
    EXPECT_EQ(AcceptedReply(9, AcceptStat::ProgUnavail), accepted + "\0\0\0\1"s);
    EXPECT_EQ(AcceptedReply(9, AcceptStat::ProgMismatch, {}, 1, 1), accepted + "\0\0\0\2\0\0\0\1\0\0\0\1"s);
    EXPECT_EQ(AcceptedReply(9, AcceptStat::ProcUnavail), accepted + "\0\0\0\3"s);
    EXPECT_EQ(AcceptedReply(9, AcceptStat::GarbageArgs), accepted + "\0\0\0\4"s);
    EXPECT_EQ(RpcMismatchReply(9), header + "\0\0\0\1\0\0\0\0\0\0\0\2\0\0\0\2"s);
    // ReadSuccessReply gives the results only when the xid matches the expected one and the status
    // is success.
    EXPECT_EQ(ReadSuccessReply(AcceptedReply(9, AcceptStat::Success, "res"), 9), "res");
    EXPECT_FALSE(ReadSuccessReply(AcceptedReply(9, AcceptStat::Success, "res"), 8));
    EXPECT_FALSE(ReadSuccessReply(AcceptedReply(9, AcceptStat::ProcUnavail), 9));
}

TEST(PortmapMessages, MappingAndResults) {
    // The four words are program, version, protocol (6, the IP protocol number of TCP) and port
    // 1024, which is 0x400.
    EXPECT_EQ(MappingArguments(kCoreProgram, 1, kIpProtoTcp, 1024), "\0\x06\x07\xAF\0\0\0\1\0\0\0\6\0\0\x04\0"s);
    EXPECT_EQ(ReadBoolResult("\0\0\0\1"s), true);
    EXPECT_EQ(ReadBoolResult("\0\0\0\0"s), false);
    // Only 0 and 1 are booleans.
    EXPECT_EQ(ReadBoolResult("\0\0\0\7"s), std::nullopt);
    EXPECT_EQ(ReadPortResult("\0\0\x04\0"s), 1024);
    // 0x10000 is 65536, which no 16-bit port can hold, and two bytes are less than a word.
    EXPECT_EQ(ReadPortResult("\0\1\0\0"s), std::nullopt);
    EXPECT_EQ(ReadPortResult("\0\0"s), std::nullopt);
}

TEST(Vxi11Messages, ArgumentsWithBytesBeyondTheirEndAreRefused) {
    XdrWriter write;
    // The four words ahead of the data are link id, I/O timeout, lock timeout and flags, as in
    // VXI-11 write parameters, and the data follows as opaque.
    for (const uint32_t word : {1u, 1000u, 0u, kFlagEnd}) write.U32(word);
    write.Opaque("*IDN?\n");
    const std::optional<WriteParms> parms = ReadWrite(write.Bytes(), 64);
    ASSERT_TRUE(parms);
    EXPECT_EQ(parms->data, "*IDN?\n");
    EXPECT_EQ(parms->flags, kFlagEnd);
    // Bytes after the data fail the read. The limit 4 is under the 6 data bytes. The first 20
    // bytes hold the four words and the length but none of the data.
    EXPECT_FALSE(ReadWrite(write.Bytes() + "xxxx", 64));
    EXPECT_FALSE(ReadWrite(write.Bytes(), 4));  // data over the limit
    EXPECT_FALSE(ReadWrite(write.Bytes().substr(0, 20), 64));
    EXPECT_FALSE(ReadLink(""));
    EXPECT_EQ(ReadLink("\0\0\0\5"s), 5u);
}

// Each Add queues one response, and Take hands out a piece of the oldest one without reaching into
// the next. END is flagged when the piece ends the response, the request count when the piece is
// exactly requestSize long, and the termination character when it ends on that character. With
// size 2 and ';', "1.5;2\n" goes out as "1.", "5;" and "2\n", each also a full request.
TEST(LinkOutput, PiecesOfAResponse) {
    struct Case {
        const char* what;
        uint32_t requestSize;
        std::optional<char> termChar;
        std::vector<ReadPiece> pieces;
    };
    const std::vector<Case> cases{
        {"all at once", 100, std::nullopt, {{"1.5;2\n", kReasonEnd}}},
        {"the request size", 4, std::nullopt, {{"1.5;", kReasonRequestCount}, {"2\n", kReasonEnd}}},
        {"the request size at the end", 6, std::nullopt, {{"1.5;2\n", kReasonEnd | kReasonRequestCount}}},
        {"the termination character", 100, ';', {{"1.5;", kReasonTermChar}, {"2\n", kReasonEnd}}},
        {"the line feed as termination character", 100, '\n', {{"1.5;2\n", kReasonEnd | kReasonTermChar}}},
        {"a termination character beyond the request", 2, ';', {{"1.", kReasonRequestCount}, {"5;", kReasonTermChar | kReasonRequestCount},
                                                                 {"2\n", kReasonEnd | kReasonRequestCount}}},
    };
    for (const Case& c : cases) {
        LinkOutput output;
        output.Add("1.5;2\n");
        output.Add("next\n");
        for (const ReadPiece& piece : c.pieces) EXPECT_EQ(output.Take(c.requestSize, c.termChar), piece) << c.what;
        EXPECT_EQ(output.Take(100, std::nullopt), (ReadPiece{"next\n", kReasonEnd})) << c.what;
        // With the queue empty, a read finds nothing.
        EXPECT_EQ(output.Take(100, std::nullopt), std::nullopt) << c.what;
        // A request of 0 bytes answers at once with an empty piece flagged by the request count,
        // even with nothing queued.
        EXPECT_EQ(output.Take(0, std::nullopt), (ReadPiece{"", kReasonRequestCount})) << c.what;
    }
}

}  // namespace
