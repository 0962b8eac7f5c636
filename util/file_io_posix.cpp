/*
 * Reads whole files, replaces them through a temporary file and opens them for appending, using
 * POSIX calls. A replacement resolves symbolic links, checks the target, then writes, flushes and
 * closes a sibling file before renaming it into place; that order keeps readers from seeing a
 * part. Failures come back as text made from errno, which has to be read before another call
 * changes it.
 */
#include "util/file_io.h"
#include "util/file_read_loop.h"
#include "util/regular_file_posix.h"
#include "util/temp_file_guard_posix.h"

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
#include <optional>

namespace {

// As many links as the kernel itself follows before it gives up (ELOOP).
constexpr int kMaxLinkHops = 40;
// Anyone at all may write: owner, group or others.
constexpr mode_t kAnyWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Closes the descriptor on every way out of a scope. A negative fd means there is nothing to
// close, which is also how ownership is given up.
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

// Keeps the final '/', so folder + name rebuilds the path. A bare name gives an empty folder and
// stays relative to the working directory.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path a chain of symbolic links ends at, even when that is not there
// yet; nothing, with *error, for a loop or an unreadable link.
std::optional<std::string> FinalTarget(const std::string& path, std::string* error) {
    std::string target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        // A failed lstat also ends the chain: a link may point at a file yet to be created.
        // WhyNotReplace looks at the result again and reports errors other than a missing file.
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return target;
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlink(target.c_str(), link, sizeof link);
        // readlink does not report truncation, so an answer that fills the buffer is taken as too
        // long.
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof link) {
            *error = "cannot follow the link " + target + ": " +
                     (length < 0 ? ErrnoText(errno) : std::string("its target is too long"));
            return std::nullopt;
        }
        const std::string next(link, static_cast<std::size_t>(length));
        // A relative link counts from the folder holding the link, not the working directory:
        // "/a/b" pointing to "../c" becomes "/a/../c".
        target = next.front() == '/' ? next : FolderOf(target) + next;
    }
    *error = "cannot follow the link " + path + ": " + ErrnoText(ELOOP);
    return std::nullopt;
}

// Why the file at target may not be replaced, or nothing when it may (a
// regular file we can write, or nothing at all). *info is its status.
std::optional<std::string> WhyNotReplace(const std::string& target, struct stat* info,
                                         bool* exists) {
    *exists = false;
    if (::lstat(target.c_str(), info) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        return "cannot look at " + target + ": " + ErrnoText(errno);
    }
    *exists = true;
    // The status comes from lstat, so a symbolic link found here is refused as not a regular file.
    if (!S_ISREG(info->st_mode)) {
        return target + (S_ISDIR(info->st_mode) ? " is a folder" : " is not a regular file");
    }
    // Root passes every access check, so the mode bits decide for it.
    if ((info->st_mode & kAnyWriteBits) == 0 ||
        ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return target + " is read-only";
    }
    return std::nullopt;
}

} // namespace

FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    bool missing = false;
    FdCloser file{util::OpenRegularFile(path, O_RDONLY, 0, &result.error, &missing)};
    if (file.fd < 0) {
        result.status = missing ? FileRead::Status::Missing : FileRead::Status::Failed;
        return result;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        result.error = ErrnoText(errno);
        // The status is still Failed, its default, so setting the error is enough.
        return result;
    }
    return util::ReadCapped(static_cast<std::uint64_t>(info.st_size), maxBytes,
                            [&file](char* buffer, std::size_t capacity,
                                    std::string* error) -> std::optional<std::size_t> {
                                // A read interrupted by a signal is tried again. A count of 0, the
                                // end of the file, is passed on as it is.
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
    std::string linkError;
    const std::optional<std::string> resolved = FinalTarget(path, &linkError);
    if (!resolved) {
        return linkError;
    }
    const std::string& target = *resolved;
    struct stat oldInfo {};
    bool exists = false;
    if (std::optional<std::string> refusal = WhyNotReplace(target, &oldInfo, &exists)) {
        return refusal;
    }

    // The temporary file goes in the target's own folder because rename cannot cross file systems.
    const std::string folder = FolderOf(target);
    const std::string name = target.substr(folder.size());
    // O_EXCL with the usual mode lets the umask apply to a new file without
    // touching the process-wide mask.
    FdCloser temp;
    std::string tempPath;
    std::optional<util::TempFileGuard> guard;
    static std::atomic<unsigned> counter{0};
    // The process id separates processes and the counter separates threads and calls. Should a
    // name still be taken, O_EXCL makes the open fail with EEXIST and another is tried, up to 100
    // times; other errors end the loop at once.
    for (int attempt = 0; attempt < 100 && temp.fd < 0; ++attempt) {
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        tempPath = folder + "." + name + "." + std::to_string(::getpid()) + "-" +
                   std::to_string(counter.fetch_add(1)) + "-" + std::to_string(stamp % 1000000);
        // Guarded before it exists, so no moment leaves it behind.
        guard.emplace(tempPath);
        temp.fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temp.fd < 0) {
            // Saved around the guard's release, which may change errno; the message after the loop
            // needs the error from open.
            const int err = errno;
            guard.reset();
            errno = err;
            if (err != EEXIST) {
                break;
            }
        }
    }
    if (temp.fd < 0) {
        return "cannot create a temporary file beside " + target + ": " + ErrnoText(errno);
    }

    auto fail = [&](const std::string& what) -> std::optional<std::string> {
        // The text is built before the unlink, which could replace errno. The descriptor, if still
        // held, is closed by temp.
        std::string reason = what + ": " + ErrnoText(errno);
        ::unlink(tempPath.c_str());
        return reason;
    };

    // An existing file keeps its permissions.
    if (exists && ::fchmod(temp.fd, oldInfo.st_mode & 07777) != 0) {
        return fail("cannot set the permissions of " + tempPath);
    }

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // write may accept part of the data, so the loop goes on from where it stopped. Empty contents
    // skip it and leave an empty file.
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
    // Flushed before the rename, so that a crash cannot leave the final name on a file whose data
    // had not reached the disk.
    if (::fsync(temp.fd) != 0) {
        return fail("cannot flush " + tempPath);
    }
    int fd = temp.fd;
    // Given up before the close, so the destructor does not close the same number again after
    // another thread may have received it. The close is done by hand because it can still report a
    // write error.
    temp.fd = -1;
    if (::close(fd) != 0) {
        return fail("cannot close " + tempPath);
    }
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        return fail("cannot replace " + target);
    }
    return std::nullopt;
}

std::FILE* OpenAppendFile(const std::string& path, bool emptyFirst, std::string* error) {
    // With O_APPEND each write lands at the file's current end, even when another process has made
    // it longer meanwhile.
    const int flags = O_WRONLY | O_APPEND | O_CREAT | (emptyFirst ? O_TRUNC : 0);
    const int fd = util::OpenRegularFile(path, flags, 0666, error);
    if (fd < 0) {
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose releases it. On failure it does not, so
    // it is closed here and the null stream is returned.
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        *error = ErrnoText(errno);
        ::close(fd);
    }
    return file;
}
