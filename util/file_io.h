#pragma once
// Whole-file reads and crash-safe whole-file writes.

#include <cstddef>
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
// reader passes the most its kind of file can sensibly hold.
FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Writes bytes to a temporary file in the same folder and renames it over
// path, so readers see the old file or the new one, never a part. A symbolic
// link is followed and its target replaced. The old file keeps its
// permissions; on failure it is untouched and no temporary file is left.
// Returns the failure's reason, or nothing on success.
std::optional<std::string> ReplaceFileContents(const std::string& path, const std::string& bytes);
