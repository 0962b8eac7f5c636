/*
 * Packs a folder's files into one zip, naming entries by their path relative to the folder. Each
 * check and read returns its reason on failure, and the zip is written last, so an earlier failure
 * leaves an existing archive as it was. The manifest, however, may already have been refreshed by
 * then.
 */
#include "tools/packer/pack_export.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "screen/image/zip_archive.h"
#include "tools/packer/pack_builder.h"
#include "util/file_io.h"

namespace fs = std::filesystem;

std::optional<std::string> ExportPackZip(const std::string& folder, const std::string& zipPath) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec || !fs::is_directory(root, ec)) {
        return "no pack folder '" + folder + "'";
    }
    const fs::path target = fs::weakly_canonical(zipPath, ec);
    const auto rootEnd =
        std::mismatch(root.begin(), root.end(), target.begin(), target.end()).first;
    // Paths are compared part by part, not as text: for root /a/pack, /a/pack/x.zip uses up the
    // whole root and is refused, while /a/pack2.zip differs at the last part and passes.
    if (!ec && rootEnd == root.end()) {
        return "the archive cannot go inside the pack folder it holds: choose a place outside '" +
               folder + "'";
    }
    // A place that cannot take the archive is refused before the manifest is touched.
    const fs::path place = fs::absolute(zipPath, ec).parent_path();
    if (ec || !fs::is_directory(place, ec)) {
        return "cannot write " + zipPath + ": '" + place.string() + "' is no folder";
    }
    // Must come before the walk below, which reads the manifest from disk like any other file.
    if (auto failed = RefreshPackManifest(folder)) {
        return failed;
    }
    std::vector<ZipEntry> entries;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        const std::string name = it->path().lexically_relative(root).generic_string();
        const FileRead file = ReadWholeFile(it->path().string(), kMaxZipEntryBytes);
        if (file.status != FileRead::Status::Read) {
            return "cannot read " + name + " of the pack: " + file.error;
        }
        entries.push_back({name, file.bytes});
    }
    if (ec) {
        return "cannot list the pack folder '" + folder + "': " + ec.message();
    }
    // Sorted by name so that entry order does not depend on the file system.
    std::sort(entries.begin(), entries.end(),
              [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
    const std::string archive = WriteZipArchive(entries);
    // An empty string marks failure, since even a zip without entries has an end record.
    if (archive.empty()) {
        return "the pack does not fit in an archive (a file name it cannot hold, or too big)";
    }
    if (auto failed = ReplaceFileContents(zipPath, archive)) {
        return "cannot write " + zipPath + ": " + *failed;
    }
    return std::nullopt;
}
