#pragma once
// Whole-file reads, crash-safe whole-file writes and an append-only file.
// None of them waits on a path that is not a regular file (a FIFO, a
// device): such a path is refused like an unreadable file.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

struct FileRead {
    enum class Status { Read = 1, Missing, Failed };
    Status status = Status::Failed;
    std::string bytes;
    std::string error; // why, when status is Failed
};

// Reads every byte of a regular file. A file of more than maxBytes, or one
// that does not fit in memory, is a failed read, never an exception: each
// reader passes the most its kind of file can sensibly hold. Anything but a
// regular file is a failed read, answered at once.
FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Writes bytes to a temporary file beside the file and renames it over
// path, so readers see the old file or the new one, never a part. A symbolic
// link is followed and its target replaced. Only a regular file we may write
// to, or nothing, is replaced: a read-only file (one without a write
// permission bit, which holds even for root), a device or a FIFO is refused.
// The old file keeps its permissions; on failure, or when a hangup,
// interrupt or termination signal ends the process during the save, it is
// untouched and no temporary file is left. Returns the failure's reason, or
// nothing on success.
std::optional<std::string> ReplaceFileContents(const std::string& path, const std::string& bytes);

// Opens a regular file for appending, creating it when missing and emptying
// it first when emptyFirst. Null, with *error saying why, for a path that
// cannot be opened or is not a regular file. The caller closes the stream.
std::FILE* OpenAppendFile(const std::string& path, bool emptyFirst, std::string* error);
