#include "util/file_read_loop.h"

#include <new>

namespace util {
namespace {

std::string TooBig(std::uint64_t sizeBytes, std::size_t maxBytes) {
    return "it is " + std::to_string(sizeBytes) + " bytes, more than the " +
           std::to_string(maxBytes) + " allowed";
}

} // namespace

FileRead ReadCapped(std::uint64_t sizeBytes, std::size_t maxBytes, const ReadChunk& readChunk) {
    FileRead result;
    if (sizeBytes > maxBytes) {
        result.error = TooBig(sizeBytes, maxBytes);
        return result;
    }
    // A file under the cap may still not fit in memory; that is a failed read.
    try {
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(sizeBytes));
        char chunk[65536];
        for (;;) {
            const std::optional<std::size_t> n = readChunk(chunk, sizeof chunk, &result.error);
            if (!n) {
                return result;
            }
            if (*n == 0) {
                break;
            }
            // The file may grow while it is read.
            if (bytes.size() + *n > maxBytes) {
                result.error = TooBig(bytes.size() + *n, maxBytes) + " (it grew)";
                return result;
            }
            bytes.append(chunk, *n);
        }
        result.status = FileRead::Status::Read;
        result.bytes = std::move(bytes);
    } catch (const std::bad_alloc&) {
        result.error = "not enough memory for its " + std::to_string(sizeBytes) + " bytes";
    }
    return result;
}

} // namespace util
