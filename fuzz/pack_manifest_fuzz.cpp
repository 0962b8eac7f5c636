// Parses arbitrary bytes as a pack.txt manifest, checking that every entry
// it accepts is a safe relative name and that what it accepts writes back
// to text that parses to the same manifest.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen/image/pack_manifest.h"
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
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto manifest = ParsePackManifest(text, &error);
    if (!manifest) {
        Check(!error.empty());
        return 0;
    }
    Check(manifest->formatVersion >= 1 && manifest->formatVersion <= kPackFormatVersion);
    for (const std::string& entry : manifest->entries) {
        Check(IsSafeZipEntryName(entry));
    }
    const auto again = ParsePackManifest(FormatPackManifest(*manifest));
    Check(again.has_value());
    Check(again->name == manifest->name);
    Check(again->author == manifest->author);
    Check(again->date == manifest->date);
    Check(again->entries == manifest->entries);
    return 0;
}
