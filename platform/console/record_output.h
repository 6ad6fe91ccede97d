// Where a console program's records go: the standard output, a file, or any std::ostream. Text is
// written a whole record at a time, so that a failed write can leave complete records behind.
#pragma once

#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace z210 {

enum class WriteEnd {
    Written,  // the whole text
    Stopped,  // the stop flag was raised while the output took nothing
    Closed,   // the reader went away (a closed pipe)
    Failed,   // any other failure (a full disk, a file-size limit, an I/O error)
};

struct WriteOutcome {
    WriteEnd end = WriteEnd::Written;
    std::string reason;  // the system's text for Failed
};

class RecordOutput {
public:
    virtual ~RecordOutput() = default;
    // Writes all of text, or says why not.
    virtual WriteOutcome Write(std::string_view text) = 0;
    // Whether the output held nothing when it was opened: a record header belongs at its start.
    virtual bool StartsEmpty() const = 0;
};

// A std::ostream as an output: Written, or Failed when the stream fails. Starts empty.
class StreamOutput final : public RecordOutput {
public:
    explicit StreamOutput(std::ostream& stream) : stream_(stream) {}
    WriteOutcome Write(std::string_view text) override;
    bool StartsEmpty() const override { return true; }

private:
    std::ostream& stream_;
};

// A file descriptor as an output (POSIX). A write waits for an output that takes nothing in
// short polls and gives up with Stopped once `stop` is raised, so a reader that stops reading
// cannot hold the program; a closed pipe is Closed (SIGPIPE must be ignored). On anything but
// Written a regular file is cut back to where the last whole text ended.
class FdOutput final : public RecordOutput {
public:
    enum class FileMode { Replace, Append };

    // Opens (creating when missing) the file at path: emptied, or to be added to. Nothing, and
    // the system's text in reason, when it cannot be opened for writing.
    static std::unique_ptr<FdOutput> OpenFile(const std::string& path, FileMode mode, const std::atomic<bool>* stop,
                                              std::string& reason);
    // The standard output; left open at the end.
    static std::unique_ptr<FdOutput> StandardOutput(const std::atomic<bool>* stop);
    // Whether OpenFile could open path for writing, found without creating or changing anything:
    // an existing file that opens for writing, or a missing one in a folder that can be written.
    static bool CanOpenFile(const std::string& path, std::string& reason);

    ~FdOutput() override;
    FdOutput(const FdOutput&) = delete;
    FdOutput& operator=(const FdOutput&) = delete;

    WriteOutcome Write(std::string_view text) override;
    bool StartsEmpty() const override { return startsEmpty_; }

private:
    FdOutput(int fd, bool owned, const std::atomic<bool>* stop);
    // Waits until the output takes bytes: true, or false once stop is raised.
    bool WaitWritable() const;
    void CutBack();

    int fd_;
    bool owned_;
    const std::atomic<bool>* stop_;
    bool regular_ = false;     // a regular file, which can be cut back
    long long committed_ = 0;  // where the last whole text ended in a regular file
    bool startsEmpty_ = true;
};

}  // namespace z210
