#pragma once
// A small reader and writer of .zip archives, so a pack travels as one file.
// The reader takes stored and deflated entries; the writer stores. Archives
// come from other people: entry names are checked before anyone uses them
// as paths, and sizes are capped.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ZipEntry {
    std::string name; // '/'-separated, relative, as stored
    std::string bytes;
};

// The largest archive, entry and entry count the reader accepts.
inline constexpr std::size_t kMaxZipBytes = 256u << 20;
inline constexpr std::size_t kMaxZipEntryBytes = 32u << 20;
inline constexpr std::size_t kMaxZipEntries = 4096;

// True when name is safe to join below a folder: not empty, relative (no
// leading '/' or '\\', no drive letter), no ".." or "." component, no empty
// component, no backslash, no control byte or ':'.
bool IsSafeZipEntryName(std::string_view name);

// Every file entry of the archive, in its central directory's order; folder
// entries (names ending in '/') are left out. Nothing, with *error saying
// why, for an archive that is not a zip, is damaged (a bad CRC, a size that
// points outside it), is encrypted, uses another compression, holds an unsafe
// name or a name twice, or passes one of the caps.
std::optional<std::vector<ZipEntry>> ReadZipArchive(std::string_view bytes,
                                                    std::string* error = nullptr);

// An archive holding entries, stored uncompressed. Empty when an entry's
// name is unsafe or the archive would pass the caps.
std::string WriteZipArchive(const std::vector<ZipEntry>& entries);
