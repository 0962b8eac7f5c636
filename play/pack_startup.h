#pragma once
// The pack at start-up, for every front end: a .zip is unpacked into the
// program's own folder, the pack is checked, what it lacks is logged entry
// by entry, and the front end learns what to show on the status line. A
// missing template only fails the searches that use it, so an incomplete
// pack is played; a damaged archive or manifest is not used at all.

#include <string>

// Status lines of a pack that cannot be used; the front end holds them.
inline constexpr const char* kPackUnreadableStatus = "Pack unreadable";
inline constexpr const char* kPackManifestUnreadableStatus = "Pack manifest unreadable";
// The folder below the data folder a .zip pack is unpacked into.
inline constexpr const char* kUnpackedPackFolder = "unpacked-pack";

struct PackStartup {
    // The folder to read templates from: the location itself for a folder (or
    // a path that is not there, which the front end reports as before), the
    // unpacked folder for a .zip, empty when the pack cannot be used.
    std::string folder;
    // kPackUnreadableStatus or kPackManifestUnreadableStatus, or empty.
    std::string problem;
    // "Pack incomplete: 12 templates missing" and the like, or empty.
    std::string notice;
};

// Opens the pack at location (a folder or a .zip), unpacking into
// unpackFolder, and checks it. Logs one line per missing template (with
// what it shows) and per missing manifest entry, and the reason a pack is
// not used.
PackStartup OpenPackAtStart(const std::string& location, const std::string& unpackFolder);

// The folder the dialog's own pictures are read from: the opened pack's, or
// the location itself when the pack cannot be used (where they are then
// reported missing). A .zip's pictures are in its unpacked folder.
std::string SkinFolderOf(const PackStartup& opened, const std::string& location);
