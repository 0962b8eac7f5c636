#include "util/file_io.h"
#include "util/file_read_loop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FdCloser {
    int fd = -1;
    ~FdCloser() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

std::string ErrnoText(int err) {
    return std::strerror(err);
}

} // namespace

FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    FdCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        int err = errno;
        result.status = err == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed;
        result.error = ErrnoText(err);
        return result;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file";
        return result;
    }
    return util::ReadCapped(static_cast<std::uint64_t>(info.st_size), maxBytes,
                            [&file](char* buffer, std::size_t capacity,
                                    std::string* error) -> std::optional<std::size_t> {
                                for (;;) {
                                    const ssize_t n = ::read(file.fd, buffer, capacity);
                                    if (n >= 0) {
                                        return static_cast<std::size_t>(n);
                                    }
                                    if (errno != EINTR) {
                                        *error = ErrnoText(errno);
                                        return std::nullopt;
                                    }
                                }
                            });
}

std::optional<std::string> ReplaceFileContents(const std::string& path, const std::string& bytes) {
    // Replace a link's target, not the link itself.
    std::string target = path;
    struct stat linkInfo {};
    if (::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
        std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                             &std::free);
        if (resolved) {
            target = resolved.get();
        }
    }

    std::size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // O_EXCL with the usual mode lets the umask apply to a new file without
    // touching the process-wide mask.
    FdCloser temp;
    std::string tempPath;
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && temp.fd < 0; ++attempt) {
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        tempPath = folder + "." + name + "." + std::to_string(::getpid()) + "-" +
                   std::to_string(counter.fetch_add(1)) + "-" + std::to_string(stamp % 1000000);
        temp.fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temp.fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (temp.fd < 0) {
        return "cannot create a temporary file beside " + target + ": " + ErrnoText(errno);
    }

    auto fail = [&](const std::string& what) -> std::optional<std::string> {
        std::string reason = what + ": " + ErrnoText(errno);
        ::unlink(tempPath.c_str());
        return reason;
    };

    // An existing file keeps its permissions.
    struct stat oldInfo {};
    if (::stat(target.c_str(), &oldInfo) == 0 && ::fchmod(temp.fd, oldInfo.st_mode & 07777) != 0) {
        return fail("cannot set the permissions of " + tempPath);
    }

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(temp.fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail("cannot write " + tempPath);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(temp.fd) != 0) {
        return fail("cannot flush " + tempPath);
    }
    int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0) {
        return fail("cannot close " + tempPath);
    }
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        return fail("cannot replace " + target);
    }
    return std::nullopt;
}
