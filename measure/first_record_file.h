// The file of --output, opened (emptied, or to be added to) only at the first write, which the
// record writer makes with the first record in hand: a run that ends before its first record
// (the streams do not start, the device vanishes on the first receive, a stop) leaves an existing
// file as it was.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "record_output.h"

namespace z210::measure {

class FirstRecordFile final : public RecordOutput {
public:
    FirstRecordFile(std::string path, FdOutput::FileMode mode, const std::atomic<bool>* stop)
        : path_(std::move(path)), mode_(mode), stop_(stop) {}

    // Failed, with the system's text, when the file cannot be opened.
    WriteOutcome Write(std::string_view text) override;
    // Opens the file to tell.
    bool StartsEmpty() const override;

private:
    bool Open() const;

    std::string path_;
    FdOutput::FileMode mode_;
    const std::atomic<bool>* stop_;
    mutable std::unique_ptr<FdOutput> file_;
    mutable std::string reason_;
};

}  // namespace z210::measure
