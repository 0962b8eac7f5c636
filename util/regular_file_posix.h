#pragma once
// Opening a path that must be a regular file without ever waiting on it: a
// FIFO or a device in a file's place would block open() or read() for good.

#include <sys/types.h>

#include <string>

namespace util {

// Opens path with flags (O_CLOEXEC is added; mode applies with O_CREAT) and
// answers the descriptor, in blocking mode, when path names a regular file.
// Anything else (a FIFO, a device, a socket, a folder) is closed again and
// refused. On failure answers -1 with *error saying why; *missing (may be
// null) is set when nothing is at path.
int OpenRegularFile(const std::string& path, int flags, mode_t mode, std::string* error,
                    bool* missing = nullptr);

} // namespace util
