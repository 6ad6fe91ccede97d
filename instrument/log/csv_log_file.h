// A CSV record log kept in a file, as the window logs: records are appended, the header goes into
// a file that is new or empty, each record is one write (nothing waits in a buffer), and a failed
// write leaves the file cut back to its last whole record. Plain C++ on POSIX (platform/console).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "instrument/reading.h"
#include "record_output.h"

namespace z210 {

class CsvLogFile {
public:
    // Opens the file at path to add to it, creating it when missing; nothing, and the system's
    // text in reason, when it cannot be opened for writing (a folder that is gone, a file made
    // read-only).
    static std::unique_ptr<CsvLogFile> Open(const std::string& path, std::string& reason);

    // Adds the record's lines (the header first when the file is empty). Nothing when they are
    // in the file; else the system's text (a full disk), and the file holds whole records only.
    std::optional<std::string> Append(const RecordStamp& stamp, std::span<const Reading> readings);

    // The record lines this object has written (the header not counted).
    uint64_t LinesWritten() const { return lines_; }

private:
    explicit CsvLogFile(std::unique_ptr<FdOutput> file);

    std::unique_ptr<FdOutput> file_;
    bool headerDue_;
    uint64_t lines_ = 0;
};

}  // namespace z210
