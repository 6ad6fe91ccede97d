/*
 * Keeps a CSV log open for appending and writes each record, with the header when due, as one
 * Write. headerDue_ starts from whether the file was empty when opened and clears only after a
 * write succeeds.
 */
#include "instrument/log/csv_log_file.h"

#include <utility>

#include "instrument/log/csv_log.h"

namespace z210 {

std::unique_ptr<CsvLogFile> CsvLogFile::Open(const std::string& path, std::string& reason) {
    std::unique_ptr<FdOutput> file = FdOutput::OpenFile(path, FdOutput::FileMode::Append, nullptr, reason);
    if (!file) return nullptr;
    return std::unique_ptr<CsvLogFile>(new CsvLogFile(std::move(file)));
}

CsvLogFile::CsvLogFile(std::unique_ptr<FdOutput> file) : file_(std::move(file)), headerDue_(file_->StartsEmpty()) {}

std::optional<std::string> CsvLogFile::Append(const RecordStamp& stamp, std::span<const Reading> readings) {
    const std::string text = (headerDue_ ? CsvHeader() : std::string()) + CsvLines(stamp, readings);
    const WriteOutcome outcome = file_->Write(text);
    // On a failed write, the outcome's reason is returned, or a fixed text when it has none.
    // headerDue_ and lines_ are left unchanged, so the next Append writes the header again.
    if (outcome.end != WriteEnd::Written) return outcome.reason.empty() ? std::string("запись прервана") : outcome.reason;
    headerDue_ = false;
    // One line per reading, so the readings' count is added.
    lines_ += readings.size();
    return std::nullopt;
}

}  // namespace z210
