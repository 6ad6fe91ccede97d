// ONC RPC over TCP (RFC 5531, record marking): a record is sent as fragments, each after a 4-byte
// big-endian header whose top bit marks the record's last fragment and whose other 31 bits give
// the fragment's length. The reader gathers records from a byte stream as it comes and refuses a
// record longer than its limit, so a client cannot make the server hold more than that.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace z210::scpi::vxi11 {

// The record as one last fragment.
std::string FramedRecord(std::string_view record);

class RecordReader {
public:
    explicit RecordReader(size_t maxRecordBytes) : maxRecordBytes_(maxRecordBytes) {}

    // The records the bytes complete, in order; none once a record went over the limit.
    std::vector<std::string> Append(std::string_view bytes);
    // A record went over the limit: the stream cannot be followed any more.
    bool Failed() const { return failed_; }
    // Whether bytes of an unfinished record are held.
    bool Partial() const { return !header_.empty() || fragmentLeft_ > 0 || !record_.empty(); }

private:
    size_t maxRecordBytes_;
    std::string header_;  // the bytes of a fragment header so far
    size_t fragmentLeft_ = 0;
    bool lastFragment_ = false;
    std::string record_;
    bool failed_ = false;
};

}  // namespace z210::scpi::vxi11
