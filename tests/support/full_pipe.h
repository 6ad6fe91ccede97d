// A pipe whose buffer is already full: a program writing to it blocks at its first write, as it
// would on a reader that stopped reading. POSIX.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace z210test {

class FullPipe {
public:
    FullPipe() {
        int ends[2];
        // Close-on-exec: a program started with one end as its output holds no other copy.
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        readFd = ends[0];
        writeFd = ends[1];
        fcntl(writeFd, F_SETPIPE_SZ, 4096);
        // Filled without blocking, then made blocking again for the writer that inherits it.
        const int flags = fcntl(writeFd, F_GETFL);
        fcntl(writeFd, F_SETFL, flags | O_NONBLOCK);
        const std::string filler(4096, 'x');
        for (ssize_t n; (n = write(writeFd, filler.data(), filler.size())) > 0;) filled_ += static_cast<size_t>(n);
        fcntl(writeFd, F_SETFL, flags);
    }
    ~FullPipe() {
        CloseWrite();
        if (readFd >= 0) close(readFd);
    }
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;

    // After the writer got its own copy.
    void CloseWrite() {
        if (writeFd >= 0) close(writeFd);
        writeFd = -1;
    }
    // Everything the pipe holds past the filler, once the writer has ended.
    std::string Drain() {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(readFd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        return text.size() > filled_ ? text.substr(filled_) : std::string();
    }

    int readFd = -1;
    int writeFd = -1;

private:
    size_t filled_ = 0;
};

}  // namespace z210test
