/*
 * Reads and writes zip archives held wholly in memory. Reading starts at the back: FindEnd locates
 * the end record, which gives the entry count and the central directory's offset, and ReadEntry
 * then walks the directory, following each record to its local header and data. An archive is
 * taken whole or refused, with the reason passed out through Fail. Writing stores entries
 * uncompressed, building the file data and the directory side by side and joining them at the end.
 * Both directions apply the same name rule and size limits.
 */
#include "screen/image/zip_archive.h"

#include <array>
#include <cstdint>
#include <set>

// Declared by hand, so the signature and C linkage must match stb_image's definition. It inflates
// a raw deflate stream into a fixed buffer and returns the bytes written, or a negative number on
// failure.
extern "C" int stbi_zlib_decode_noheader_buffer(char* obuffer, int olen, const char* ibuffer,
                                                int ilen);

namespace {

// The signatures are written as little-endian numbers: this one is the bytes 50 4B 03 04 in the
// file.
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
// The fixed part of each record, before its variable-length name, extra field and comment.
constexpr std::size_t kLocalHeaderBytes = 30;
constexpr std::size_t kCentralHeaderBytes = 46;
constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kMaxCommentBytes = 0xFFFF;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint16_t kFlagEncrypted = 1;
constexpr std::uint16_t kVersionNeeded = 20;
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::size_t kInflatePadBytes = 8;

// The standard zip CRC-32, computed a byte at a time from a table built on the first call. Empty
// input gives 0, since the initial and final inversions cancel.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1U) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char ch : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFU] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFU;
}

// Little-endian fields at an offset the caller has checked.
std::uint32_t U16(std::string_view b, std::size_t at) {
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
    // higher bits. The bytes 34 12 read as 0x1234.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t U32(std::string_view b, std::size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

// Only the low 16 bits are written; callers must pass a value that fits.
void Put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFFU));
    out.push_back(static_cast<char>((v >> 8) & 0xFFU));
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFFU);
    Put16(out, v >> 16);
}

// The result is false in every case, so a check can report and leave in one return statement. A
// null error drops the message.
bool Fail(std::string* error, const std::string& why) {
    if (error) {
        *error = why;
    }
    return false;
}

// The end record's offset; npos when there is none.
std::size_t FindEnd(std::string_view b) {
    if (b.size() < kEndBytes) {
        return std::string_view::npos;
    }
    const std::size_t last = b.size() - kEndBytes;
    // The archive comment follows the end record and its length is a 16-bit field, so the record
    // can start no further back than this.
    const std::size_t first = last > kMaxCommentBytes ? last - kMaxCommentBytes : 0;
    // The test compares before it decrements, so the scan runs from last down to first inclusive
    // and stops properly even when first is 0.
    for (std::size_t at = last + 1; at-- > first;) {
        // The comment length must reach exactly to the end of the input. This rejects most chance
        // signatures inside a comment, and also an archive with stray bytes after it.
        if (U32(b, at) == kEndSignature && at + kEndBytes + U16(b, at + 20) == b.size()) {
            return at;
        }
    }
    return std::string_view::npos;
}

// Reads the directory record at at and moves at to the next one. A folder record succeeds without
// adding an entry, so the caller cannot take success to mean that entries grew.
bool ReadEntry(std::string_view b, std::size_t& at, std::vector<ZipEntry>& entries,
               std::set<std::string>& names, std::string* error) {
    // The length is tested first, as U32 and the fixed-offset reads below do no bounds checks.
    if (at + kCentralHeaderBytes > b.size() || U32(b, at) != kCentralHeaderSignature) {
        return Fail(error, "a damaged central directory");
    }
    const std::uint32_t flags = U16(b, at + 8);
    const std::uint32_t method = U16(b, at + 10);
    const std::uint32_t crc = U32(b, at + 16);
    const std::size_t packedBytes = U32(b, at + 20);
    const std::size_t plainBytes = U32(b, at + 24);
    const std::size_t nameBytes = U16(b, at + 28);
    const std::size_t extraBytes = U16(b, at + 30);
    const std::size_t commentBytes = U16(b, at + 32);
    const std::size_t local = U32(b, at + 42);
    if (at + kCentralHeaderBytes + nameBytes + extraBytes + commentBytes > b.size()) {
        return Fail(error, "a damaged central directory");
    }
    std::string name(b.substr(at + kCentralHeaderBytes, nameBytes));
    at += kCentralHeaderBytes + nameBytes + extraBytes + commentBytes;
    // A folder's name ends in a slash, which the name rule would refuse as an empty last part, so
    // the slash is cut off before the check.
    if (!name.empty() && name.back() == '/') {
        return IsSafeZipEntryName(name.substr(0, name.size() - 1)) ||
               Fail(error, "an unsafe entry name");
    }
    if (!IsSafeZipEntryName(name)) {
        return Fail(error, "an unsafe entry name");
    }
    if (!names.insert(name).second) {
        return Fail(error, "the entry " + name + " twice");
    }
    if (flags & kFlagEncrypted) {
        return Fail(error, "an encrypted entry " + name);
    }
    // The declared sizes are limited before any buffer is allocated from them.
    if (plainBytes > kMaxZipEntryBytes || packedBytes > kMaxZipEntryBytes) {
        return Fail(error, "the entry " + name + " is too large");
    }
    // Comparing local with the size first keeps the unsigned subtraction from wrapping round.
    if (local > b.size() || b.size() - local < kLocalHeaderBytes ||
        U32(b, local) != kLocalHeaderSignature) {
        return Fail(error, "a damaged entry " + name);
    }
    // The local header has its own name and extra lengths, and its extra field may differ from the
    // directory's, so the data offset must come from these.
    const std::size_t data = local + kLocalHeaderBytes + U16(b, local + 26) + U16(b, local + 28);
    if (data > b.size() || b.size() - data < packedBytes) {
        return Fail(error, "the entry " + name + " runs past the end");
    }
    const std::string_view packed = b.substr(data, packedBytes);
    ZipEntry entry{std::move(name), {}};
    if (method == kMethodStored) {
        if (packedBytes != plainBytes) {
            return Fail(error, "a damaged entry " + entry.name);
        }
        entry.bytes.assign(packed);
    } else if (method == kMethodDeflate) {
        // stb's decoder reads a few bytes past the stream's end, which a
        // zlib stream's checksum covers and a raw one does not: pad it.
        std::string input(packed);
        input.append(kInflatePadBytes, '\0');
        // stb wants room for at least one byte.
        std::string out(plainBytes + 1, '\0');
        const int got = stbi_zlib_decode_noheader_buffer(
            out.data(), static_cast<int>(out.size()), input.data(), static_cast<int>(input.size()));
        // The spare output byte also exposes a stream longer than declared: with 4 bytes declared
        // the buffer holds 5, and a 5-byte stream returns 5 and is refused.
        if (got < 0 || static_cast<std::size_t>(got) != plainBytes) {
            return Fail(error, "the entry " + entry.name + " does not inflate");
        }
        entry.bytes.assign(out.data(), plainBytes);
    } else {
        return Fail(error, "the entry " + entry.name + " uses an unknown compression");
    }
    // Checked on the unpacked bytes, for stored and deflated entries alike, against the
    // directory's value.
    if (Crc32(entry.bytes) != crc) {
        return Fail(error, "the entry " + entry.name + " fails its checksum");
    }
    entries.push_back(std::move(entry));
    return true;
}

} // namespace

// Accepts relative paths with forward slashes, up to 255 bytes. Refusing a colon and a backslash
// rules out drive prefixes and Windows separators; bytes of 0x80 and above pass.
bool IsSafeZipEntryName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '/') {
        return false;
    }
    for (const char ch : name) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == '\\' || ch == ':' || ch == 0x7F) {
            return false;
        }
    }
    std::size_t start = 0;
    // The loop also runs when start equals the size, so a trailing slash is seen as an empty part:
    // "a/" is refused, while "a/b" ends with start at 4, past its size of 3.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::vector<ZipEntry>> ReadZipArchive(std::string_view bytes, std::string* error) {
    if (bytes.size() > kMaxZipBytes) {
        Fail(error, "the archive is too large");
        return std::nullopt;
    }
    const std::size_t end = FindEnd(bytes);
    if (end == std::string_view::npos) {
        Fail(error, "not a zip archive");
        return std::nullopt;
    }
    const std::size_t count = U16(bytes, end + 10);
    const std::size_t directory = U32(bytes, end + 16);
    if (count > kMaxZipEntries) {
        Fail(error, "too many entries");
        return std::nullopt;
    }
    // The directory has to lie before the end record that points to it.
    if (directory > end) {
        Fail(error, "a damaged central directory");
        return std::nullopt;
    }
    std::vector<ZipEntry> entries;
    std::set<std::string> names;
    std::size_t at = directory;
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t before = entries.size();
        if (!ReadEntry(bytes, at, entries, names, error)) {
            return std::nullopt;
        }
        // Folder records add no entry, so the last entry's size is counted only when the list has
        // grown; otherwise it would be counted twice.
        total += entries.size() > before ? entries.back().bytes.size() : 0;
        if (total > kMaxZipBytes) {
            Fail(error, "the archive unpacks too large");
            return std::nullopt;
        }
    }
    // An archive with no entries gives an empty list, which is distinct from nullopt.
    return entries;
}

// Returns an empty string when a limit or a name rule is broken. An empty list is no failure: it
// gives a bare end record of 22 bytes.
std::string WriteZipArchive(const std::vector<ZipEntry>& entries) {
    if (entries.size() > kMaxZipEntries) {
        return {};
    }
    std::string out;
    std::string directory;
    for (const ZipEntry& entry : entries) {
        if (!IsSafeZipEntryName(entry.name) || entry.bytes.size() > kMaxZipEntryBytes) {
            return {};
        }
        const std::uint32_t crc = Crc32(entry.bytes);
        const auto size = static_cast<std::uint32_t>(entry.bytes.size());
        // Taken before the header is appended, because the directory record must point at the
        // local header's first byte.
        const auto offset = static_cast<std::uint32_t>(out.size());
        Put32(out, kLocalHeaderSignature);
        Put16(out, kVersionNeeded);
        Put16(out, 0);
        Put16(out, kMethodStored);
        Put32(out, 0); // time and date: the manifest carries the date
        Put32(out, crc);
        // Packed and plain size are equal because the data is stored; ReadEntry insists on this.
        Put32(out, size);
        Put32(out, size);
        Put16(out, static_cast<std::uint32_t>(entry.name.size()));
        Put16(out, 0);
        out += entry.name;
        out += entry.bytes;

        // The fields up to the name must add up to 46 bytes in this order, since ReadEntry finds
        // them by offset: the checksum at 16, the local header's offset at 42.
        Put32(directory, kCentralHeaderSignature);
        Put16(directory, kVersionNeeded);
        Put16(directory, kVersionNeeded);
        Put16(directory, 0);
        Put16(directory, kMethodStored);
        Put32(directory, 0);
        Put32(directory, crc);
        Put32(directory, size);
        Put32(directory, size);
        Put16(directory, static_cast<std::uint32_t>(entry.name.size()));
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, 0);
        Put32(directory, offset);
        directory += entry.name;
        if (out.size() > kMaxZipBytes) {
            return {};
        }
    }
    // Noted before the directory is appended, so it is the directory's own start.
    const auto directoryAt = static_cast<std::uint32_t>(out.size());
    out += directory;
    Put32(out, kEndSignature);
    Put16(out, 0);
    Put16(out, 0);
    // The count is written twice, for this disk and for the whole archive; ReadZipArchive reads
    // the second, at offset 10.
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    Put32(out, static_cast<std::uint32_t>(directory.size()));
    Put32(out, directoryAt);
    // The comment length of zero makes the record end exactly at the archive's end, as FindEnd
    // requires.
    Put16(out, 0);
    return out;
}
