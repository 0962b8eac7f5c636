/*
 * Turns a pack location into a folder that can be read, packs such a folder into one archive, and
 * measures what a folder lacks. OpenPackLocation passes a folder straight through; for an archive
 * it empties the unpack folder and lets Unpack write the entries there. CheckPackFolder fills a
 * PackCompleteness from the known templates and from pack.txt, and PackCompletenessStatus reduces
 * that to one line. Failures travel as return values, with the reason in an optional error string.
 */
#include "screen/image/pack_location.h"

#include <algorithm>
#include <filesystem>

#include "screen/image/template_catalogue.h"
#include "screen/image/zip_archive.h"
#include "util/file_io.h"
#include "util/log.h"

namespace fs = std::filesystem;

namespace {

const Logger kLog("screen");

// Returns false whatever happens, so a bool function can record the reason and return in one
// statement; a null error drops the text.
bool Fail(std::string* error, const std::string& why) {
    if (error) {
        *error = why;
    }
    return false;
}

bool EndsWithZip(const std::string& path) {
    constexpr std::string_view kZip = ".zip";
    // Without this check the subtraction below would wrap for a path under four characters and
    // substr would throw.
    if (path.size() < kZip.size()) {
        return false;
    }
    std::string tail = path.substr(path.size() - kZip.size());
    // Only the copied tail is lowered, so "Skin.ZIP" matches. The unsigned char parameter matters
    // because tolower is undefined for negative values.
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == kZip;
}

bool Unpack(const std::string& zipPath, const std::string& folder, std::string* error) {
    const FileRead read = ReadWholeFile(zipPath, kMaxZipBytes);
    if (read.status != FileRead::Status::Read) {
        return Fail(error, zipPath + " cannot be read" +
                               (read.error.empty() ? std::string() : ": " + read.error));
    }
    std::string why;
    const auto entries = ReadZipArchive(read.bytes, &why);
    if (!entries) {
        return Fail(error, zipPath + " is not a usable pack: " + why);
    }
    // A failure part way leaves the earlier entries on disk; OpenPackLocation removes them.
    for (const ZipEntry& entry : *entries) {
        // The names were checked: relative, no "..", no drive.
        const fs::path target = fs::path(folder) / fs::path(entry.name);
        std::error_code ec;
        // A folder that already exists is no error here, so entries can share one.
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            return Fail(error,
                        "cannot make " + target.parent_path().string() + ": " + ec.message());
        }
        if (auto failed = ReplaceFileContents(target.string(), entry.bytes)) {
            return Fail(error, "cannot write " + target.string() + ": " + *failed);
        }
    }
    return true;
}

} // namespace

std::optional<std::string> OpenPackLocation(const std::string& location,
                                            const std::string& unpackFolder, std::string* error) {
    std::error_code ec;
    // The error_code overload answers false for a path that cannot be examined instead of
    // throwing.
    if (fs::is_directory(location, ec)) {
        return location;
    }
    if (!fs::is_regular_file(location, ec)) {
        Fail(error, "no pack at " + location);
        return std::nullopt;
    }
    if (!EndsWithZip(location)) {
        Fail(error, location + " is neither a folder nor a .zip");
        return std::nullopt;
    }
    // A fresh folder, so no template of an older pack passes for this one's.
    fs::remove_all(unpackFolder, ec);
    fs::create_directories(unpackFolder, ec);
    if (ec) {
        Fail(error, "cannot make " + unpackFolder + ": " + ec.message());
        return std::nullopt;
    }
    if (!Unpack(location, unpackFolder, error)) {
        // A half-written pack must not be read as a whole one. The result in ec is not looked at,
        // so the caller gets Unpack's reason.
        fs::remove_all(unpackFolder, ec);
        return std::nullopt;
    }
    kLog.info("the pack " + location + " is unpacked into " + unpackFolder);
    return unpackFolder;
}

std::string ZipPackFolder(const std::string& folder) {
    std::vector<ZipEntry> entries;
    std::error_code ec;
    std::vector<fs::path> files;
    // A failed open or step turns the iterator into end, so ec is what tells a broken walk from a
    // finished one.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            files.push_back(it->path());
        }
    }
    if (ec) {
        return {};
    }
    // Directory order is unspecified; sorting gives the same files the same entry order.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const FileRead read = ReadWholeFile(file.string(), kMaxZipEntryBytes);
        if (read.status != FileRead::Status::Read) {
            return {};
        }
        // With folder "skin", "skin/templates/988.bmp" is stored as "templates/988.bmp", with
        // forward slashes on every platform.
        entries.push_back({fs::relative(file, folder, ec).generic_string(), read.bytes});
    }
    return WriteZipArchive(entries);
}

PackCompleteness CheckPackFolder(const std::string& folder) {
    PackCompleteness check;
    std::error_code ec;
    for (const TemplateInfo& known : KnownTemplates()) {
        if (!fs::is_regular_file(folder + "/templates/" + std::to_string(known.number) + ".bmp",
                                 ec)) {
            check.missingTemplates.push_back(known.number);
        }
    }
    const std::string manifestPath = folder + "/" + kPackManifestName;
    const FileRead read = ReadWholeFile(manifestPath, kMaxManifestBytes);
    // Only a missing file leaves hasManifest false. Any other failure sets it, which is how the
    // status line tells an absent manifest from an unreadable one.
    if (read.status == FileRead::Status::Missing) {
        return check;
    }
    check.hasManifest = true;
    if (read.status != FileRead::Status::Read) {
        check.manifestProblem = "pack.txt cannot be read: " + read.error;
        return check;
    }
    check.manifest = ParsePackManifest(read.bytes, &check.manifestProblem);
    if (check.manifest) {
        for (const std::string& entry : check.manifest->entries) {
            // Existence is enough, so an entry that names a folder counts as present.
            if (!fs::exists(folder + "/" + entry, ec)) {
                check.missingEntries.push_back(entry);
            }
        }
    }
    return check;
}

// The first problem found hides the rest: with 2 templates and 5 entries missing, the line reads
// "Pack incomplete: 2 templates missing".
std::string PackCompletenessStatus(const PackCompleteness& check) {
    if (check.hasManifest && !check.manifest) {
        return "Pack manifest unreadable";
    }
    if (!check.missingTemplates.empty()) {
        const std::size_t n = check.missingTemplates.size();
        return "Pack incomplete: " + std::to_string(n) + (n == 1 ? " template" : " templates") +
               " missing";
    }
    if (!check.missingEntries.empty()) {
        const std::size_t n = check.missingEntries.size();
        return "Pack incomplete: " + std::to_string(n) + (n == 1 ? " entry" : " entries") +
               " missing";
    }
    return {};
}
