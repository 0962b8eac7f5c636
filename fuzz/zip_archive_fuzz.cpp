// Reads arbitrary bytes as a zip archive, checking that every entry it
// returns has a safe name and keeps to the caps, and that writing the
// entries back gives an archive that reads to the same entries.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen/image/zip_archive.h"

namespace {

#define Check(condition) CheckThat(condition, #condition)
void CheckThat(bool condition, const char* what) {
    if (condition) {
        return;
    }
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto entries = ReadZipArchive(bytes, &error);
    if (!entries) {
        Check(!error.empty());
        return 0;
    }
    Check(entries->size() <= kMaxZipEntries);
    for (const ZipEntry& entry : *entries) {
        Check(IsSafeZipEntryName(entry.name));
        Check(entry.bytes.size() <= kMaxZipEntryBytes);
    }
    const auto again = ReadZipArchive(WriteZipArchive(*entries));
    Check(again.has_value());
    Check(again->size() == entries->size());
    for (std::size_t i = 0; i < entries->size(); ++i) {
        Check((*again)[i].name == (*entries)[i].name);
        Check((*again)[i].bytes == (*entries)[i].bytes);
    }
    return 0;
}
