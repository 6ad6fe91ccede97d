/*
 * Writes record text to a std::ostream or to a POSIX descriptor. For a pipe or a terminal,
 * FdOutput polls in short rounds so that the stop flag can end the wait. For a regular file it
 * keeps in committed_ the offset after the last fully written text. Any early end calls CutBack,
 * which truncates the file to that offset so only whole texts remain. CanOpenFile checks a path
 * without creating anything, and OpenFile then creates or truncates it.
 */
#include "record_output.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace z210 {

namespace {

// How long one wait for a blocked output lasts before the stop flag is looked at again.
constexpr int kWritePollMs = 20;

std::string SystemText(int error) { return std::strerror(error); }

// This is the folder a missing file would be created in: "log.txt" gives ".", "/log.txt" gives
// "/", and "a/b.txt" gives "a".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

WriteOutcome StreamOutput::Write(std::string_view text) {
    stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream_.flush();
    if (stream_) return {};
    return {WriteEnd::Failed, "ошибка потока"};
}

std::unique_ptr<FdOutput> FdOutput::OpenFile(const std::string& path, FileMode mode, const std::atomic<bool>* stop,
                                             std::string& reason) {
    // Replace truncates on open, and Append makes every write go to the file's end; the mode 0666
    // is reduced by the process umask.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == FileMode::Replace ? O_TRUNC : O_APPEND);
    const int fd = open(path.c_str(), flags, 0666);
    if (fd < 0) {
        reason = SystemText(errno);
        return nullptr;
    }
    return std::unique_ptr<FdOutput>(new FdOutput(fd, true, stop));
}

std::unique_ptr<FdOutput> FdOutput::StandardOutput(const std::atomic<bool>* stop) {
    return std::unique_ptr<FdOutput>(new FdOutput(STDOUT_FILENO, false, stop));
}

bool FdOutput::CanOpenFile(const std::string& path, std::string& reason) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            reason = SystemText(EISDIR);
            return false;
        }
        // O_NONBLOCK keeps the check from waiting on a FIFO that has no reader; such an open fails
        // with an error instead.
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            reason = SystemText(errno);
            return false;
        }
        close(fd);
        return true;
    }
    if (errno != ENOENT) {
        reason = SystemText(errno);
        return false;
    }
    if (access(FolderOf(path).c_str(), W_OK | X_OK) != 0) {
        reason = SystemText(errno);
        return false;
    }
    return true;
}

FdOutput::FdOutput(int fd, bool owned, const std::atomic<bool>* stop) : fd_(fd), owned_(owned), stop_(stop) {
    struct stat status {};
    if (fstat(fd_, &status) == 0 && S_ISREG(status.st_mode)) {
        regular_ = true;
        startsEmpty_ = status.st_size == 0;
        // With O_APPEND the position is the file's end only after a write: cut back to the end.
        const off_t position = lseek(fd_, 0, SEEK_CUR);
        committed_ = (fcntl(fd_, F_GETFL) & O_APPEND) || position < 0 ? status.st_size : position;
    }
}

FdOutput::~FdOutput() {
    if (owned_) close(fd_);
}

bool FdOutput::WaitWritable() const {
    for (;;) {
        if (stop_ && stop_->load()) return false;
        struct pollfd output {fd_, POLLOUT, 0};
        const int ready = poll(&output, 1, kWritePollMs);
        if (ready > 0) return true;  // writable, or an error the write will tell
        // Poll errors other than EINTR return true so that the following write reports them; EINTR
        // loops back to the stop check.
        if (ready < 0 && errno != EINTR) return true;
    }
}

WriteOutcome FdOutput::Write(std::string_view text) {
    while (!text.empty()) {
        // A regular file always takes bytes; a pipe or a terminal may not, and then only what it
        // takes without blocking is written.
        size_t size = text.size();
        if (!regular_) {
            if (!WaitWritable()) {
                CutBack();
                return {WriteEnd::Stopped, {}};
            }
            // The text goes out in pieces of at most PIPE_BUF bytes, which a pipe writes
            // atomically.
            size = std::min<size_t>(size, PIPE_BUF);
        }
        const ssize_t written = write(fd_, text.data(), size);
        if (written > 0) {
            text.remove_prefix(static_cast<size_t>(written));
            continue;
        }
        // A write that returns 0 for a non-empty text is treated like a full disk.
        const int error = written < 0 ? errno : ENOSPC;
        if (error == EAGAIN || error == EWOULDBLOCK) continue;  // an output set not to block: wait again
        if (error == EINTR) {
            if (stop_ && stop_->load()) {
                CutBack();
                return {WriteEnd::Stopped, {}};
            }
            continue;
        }
        CutBack();
        if (error == EPIPE) return {WriteEnd::Closed, {}};
        return {WriteEnd::Failed, SystemText(error)};
    }
    // Only a text written completely moves committed_ forward.
    if (regular_) {
        const off_t position = lseek(fd_, 0, SEEK_CUR);
        if (position >= 0) committed_ = position;
    }
    return {};
}

// Truncating to committed_ drops a partly written text. The position is set back as well, so the
// next write does not start past the file's new end.
void FdOutput::CutBack() {
    if (!regular_) return;
    if (ftruncate(fd_, static_cast<off_t>(committed_)) == 0) lseek(fd_, static_cast<off_t>(committed_), SEEK_SET);
}

}  // namespace z210
