#pragma once
// Where a template pack comes from (a folder, or a .zip that is unpacked
// into a folder of the program's own), and how complete it is: which of the
// templates the program searches for, and which entries its manifest names,
// are missing. A missing template only fails the searches that use it.

#include <optional>
#include <string>
#include <vector>

#include "screen/image/pack_manifest.h"

// The folder to read the pack at location from: location itself when it is
// a folder; for a file ending in ".zip" (any case), unpackFolder after the
// archive's entries are written below it (the folder is emptied first, so
// nothing of an older pack stays). Nothing, with *error saying why, for a
// missing location, an unreadable or damaged archive, or a failed write; a
// failure leaves unpackFolder empty.
std::optional<std::string> OpenPackLocation(const std::string& location,
                                            const std::string& unpackFolder,
                                            std::string* error = nullptr);

// Every file below folder as a zip archive (names relative to folder), for
// sharing a pack as one file. Empty when the folder cannot be read or is
// too large for an archive.
std::string ZipPackFolder(const std::string& folder);

struct PackCompleteness {
    bool hasManifest = false;                // a pack.txt was there, readable or not
    std::optional<PackManifest> manifest;    // null when absent or unreadable
    std::string manifestProblem;             // why it is unreadable; empty otherwise
    std::vector<int> missingTemplates;       // KnownTemplates without a templates/<n>.bmp
    std::vector<std::string> missingEntries; // manifest entries that are not there
};

// How complete the pack in folder is. A folder with no pack.txt is judged
// by its templates alone.
PackCompleteness CheckPackFolder(const std::string& folder);

// The status line for a pack that is not whole: "Pack incomplete: 12
// templates missing" (or "1 template", or "3 entries" when only manifest
// entries are missing), "Pack manifest unreadable" for a bad pack.txt; empty
// for a whole pack.
std::string PackCompletenessStatus(const PackCompleteness& check);
