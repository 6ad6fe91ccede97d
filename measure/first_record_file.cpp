/*
 * Opens the output file only on the first Write or StartsEmpty call. A failure's reason is kept,
 * so later calls report it without trying again.
 */
#include "first_record_file.h"

namespace z210::measure {

bool FirstRecordFile::Open() const {
    if (!file_ && reason_.empty()) file_ = FdOutput::OpenFile(path_, mode_, stop_, reason_);
    return file_ != nullptr;
}

WriteOutcome FirstRecordFile::Write(std::string_view text) {
    if (!Open()) return {WriteEnd::Failed, reason_};
    return file_->Write(text);
}

bool FirstRecordFile::StartsEmpty() const { return Open() && file_->StartsEmpty(); }

}  // namespace z210::measure
