#pragma once
// The part of a whole-file read that every system shares: the size cap, the
// check that the file did not grow past it while it was read, and a failed
// allocation taken as a failed read. Each system's file supplies the open,
// the size and the reads.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "util/file_io.h"

namespace util {

// Reads up to `capacity` bytes into `buffer`: how many, 0 at the end of the
// file, or nothing with *error saying why the read failed.
using ReadChunk = std::function<std::optional<std::size_t>(char* buffer, std::size_t capacity,
                                                           std::string* error)>;

// Reads a file of sizeBytes (as the system reported it when opened) chunk by
// chunk into a read result: Read with the bytes, or Failed with the reason
// when it is or grows larger than maxBytes, a read fails, or memory runs out.
FileRead ReadCapped(std::uint64_t sizeBytes, std::size_t maxBytes, const ReadChunk& readChunk);

} // namespace util
