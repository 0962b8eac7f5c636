/*
 * Turns a pack location into a folder that templates can be read from, or into a problem text with
 * the folder left empty. An archive is unpacked first, and the resulting folder then goes through
 * the same check as one given directly. What the check finds missing is logged entry by entry and
 * summed up in the notice, without refusing the pack.
 */
#include "play/pack_startup.h"

#include <filesystem>

#include "screen/image/pack_location.h"
#include "screen/image/template_catalogue.h"
#include "util/log.h"

namespace {
const Logger kLog("play");
}

std::string SkinFolderOf(const PackStartup& opened, const std::string& location) {
    return opened.folder.empty() ? location : opened.folder;
}

PackStartup OpenPackAtStart(const std::string& location, const std::string& unpackFolder) {
    PackStartup start;
    // The error_code overloads answer false on a failed query instead of throwing, so such a path
    // counts as neither file nor folder.
    std::error_code ec;
    start.folder = location;
    if (std::filesystem::is_regular_file(location, ec)) {
        std::string why;
        const auto folder = OpenPackLocation(location, unpackFolder, &why);
        if (!folder) {
            kLog.error("the pack is not used: " + why);
            start.folder.clear();
            start.problem = kPackUnreadableStatus;
            return start;
        }
        start.folder = *folder;
    }
    // Returns with problem and notice both empty, so an empty problem does not prove that the
    // folder exists.
    if (!std::filesystem::is_directory(start.folder, ec)) {
        return start;
    }
    const PackCompleteness check = CheckPackFolder(start.folder);
    if (check.hasManifest && !check.manifest) {
        kLog.error("the pack " + location + " is not used: " + check.manifestProblem);
        start.folder.clear();
        start.problem = kPackManifestUnreadableStatus;
        return start;
    }
    for (const int number : check.missingTemplates) {
        const TemplateInfo* known = FindKnownTemplate(number);
        kLog.warning("pack entry missing: templates/" + std::to_string(number) + ".bmp (" +
                     (known ? known->description : "") + "); its searches fail");
    }
    for (const std::string& entry : check.missingEntries) {
        kLog.warning("pack entry missing: " + entry + " (named in pack.txt)");
    }
    start.notice = PackCompletenessStatus(check);
    return start;
}
