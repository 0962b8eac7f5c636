#include "util/regular_file_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace util {

int OpenRegularFile(const std::string& path, int flags, mode_t mode, std::string* error,
                    bool* missing) {
    if (missing) {
        *missing = false;
    }
    // Without O_NONBLOCK opening a FIFO waits for a writer that never comes.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        const int err = errno;
        if (missing) {
            *missing = err == ENOENT;
        }
        // A FIFO without a reader refuses a write open with ENXIO; say what it is.
        struct stat info {};
        const bool irregular =
            err == ENXIO && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
        *error = irregular ? "not a regular file" : std::strerror(err);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        *error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file";
        ::close(fd);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        *error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace util
