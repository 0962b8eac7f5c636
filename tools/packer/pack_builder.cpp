/*
 * Turns a screenshot into crop proposals, stores accepted crops as bitmaps and rebuilds the
 * manifest from what lies on disk. LocateByAnchors can supply the kind and origin that
 * ProposeCrops needs, and TemplatesHeld the set of numbers it leaves out. Proposing only computes;
 * WriteTemplateCrop and RefreshPackManifest are what change the folder. Writing a crop does not
 * touch the manifest, so a refresh has to follow before the new file is listed.
 */
#include "tools/packer/pack_builder.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "screen/image/bitmap_file.h"
#include "screen/image/bitmap_ops.h"
#include "screen/image/matching.h"
#include "screen/image/pack_manifest.h"
#include "util/file_io.h"

namespace fs = std::filesystem;

namespace {

const char* ProblemOf(CropStatus status) {
    switch (status) {
    case CropStatus::Found:
        return "";
    case CropStatus::Flat:
        return "nothing stands out where it is sought";
    case CropStatus::Ambiguous:
        return "several crops fit equally well";
    case CropStatus::NoRoom:
        return "its place reaches past the screenshot";
    }
    return "";
}

// Reads pixels without a bounds check of its own, so r must already lie within the shot; Propose
// tests Inside first.
bool OneColour(const Image& shot, const Rect& r) {
    const Colour first = shot.pixel(r.x1, r.y1);
    for (int y = r.y1; y <= r.y2; ++y) {
        for (int x = r.x1; x <= r.x2; ++x) {
            if (shot.pixel(x, y) != first) {
                return false;
            }
        }
    }
    return true;
}

// The corners are inclusive, hence the strict comparison: in a shot 800 wide, x2 may be 799 at
// most.
bool Inside(const Image& shot, const Rect& r) {
    return r.x1 >= 0 && r.y1 >= 0 && r.x2 < shot.width() && r.y2 < shot.height();
}

// For WindowTopRight the x values count from the window's right edge and the origin plays no part:
// in a window 800 wide, x1 = -100 lands on 700. Other frames are offsets from the game's origin.
Rect RectInWindow(const ShownTemplate& shown, Point origin, int windowWidthPx) {
    const Rect& s = shown.searchRect;
    if (shown.frame == PlaceFrame::WindowTopRight) {
        return {windowWidthPx + s.x1, s.y1, windowWidthPx + s.x2, s.y2};
    }
    return {origin.x + s.x1, origin.y + s.y1, origin.x + s.x2, origin.y + s.y2};
}

CropProposal Propose(const Image& shot, const ShownTemplate& shown, const TemplateInfo& info,
                     Point origin) {
    CropProposal proposal;
    proposal.templateNumber = info.number;
    // A search rectangle wider than one pixel means the element can move, so its place is sought;
    // otherwise the crop is computed from the fixed centre.
    if (shown.searchRect.width() > 1) {
        const FloatingCrop found = ProposeFloatingCrop(
            shot, RectInWindow(shown, origin, shot.width()), info.widthPx, info.heightPx);
        proposal.status = found.status;
        proposal.crop = found.crop;
    } else {
        const Point centre = PlaceInWindow(shown, origin, shot.width());
        // Integer halving settles even sizes: with the centre at 100, a width of 15 covers 93 to
        // 107 and a width of 16 covers 92 to 107. The -1 below keeps the far corner inclusive.
        const int left = centre.x - info.widthPx / 2;
        const int top = centre.y - info.heightPx / 2;
        proposal.crop = {left, top, left + info.widthPx - 1, top + info.heightPx - 1};
        if (!Inside(shot, proposal.crop)) {
            proposal.status = CropStatus::NoRoom;
        } else if (OneColour(shot, proposal.crop)) {
            // Only a note: the status stays Found, so a plain crop can still be accepted.
            proposal.note = "one colour: check that the screenshot shows it";
        }
    }
    proposal.problem = ProblemOf(proposal.status);
    return proposal;
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[16] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

} // namespace

std::vector<CropProposal> ProposeCrops(const Image& shot, const ScreenKind& kind, Point origin,
                                       const std::set<int>& have) {
    std::vector<CropProposal> proposals;
    std::set<int> proposed;
    for (const ShownTemplate& shown : TemplatesShownOn(kind)) {
        const TemplateInfo* info = FindKnownTemplate(shown.templateNumber);
        // The order of the tests matters: insert runs last, so only a known, lacking template is
        // marked as proposed. If a kind shows the same template twice, the first place wins.
        if (!info || have.count(info->number) || !proposed.insert(info->number).second) {
            continue;
        }
        proposals.push_back(Propose(shot, shown, *info, origin));
    }
    return proposals;
}

std::set<int> TemplatesHeld(const std::string& folder) {
    TemplatePack pack(folder);
    std::set<int> held;
    for (const TemplateInfo& info : KnownTemplates()) {
        std::error_code ec;
        // Existence is tested first, so the pack is asked to load only files that are there; a
        // file that is present but does not load is not counted as held.
        if (fs::exists(pack.PathOf(info.number), ec) && pack.Get(info.number)) {
            held.insert(info.number);
        }
    }
    return held;
}

std::optional<LocatedScreen> LocateByAnchors(const Image& shot, TemplatePack& pack,
                                             const std::optional<ScreenKind>& kind) {
    std::vector<ScreenKind> kinds = kind ? std::vector<ScreenKind>{*kind} : ScreenKinds();
    std::set<int> sought;
    for (const ScreenKind& k : kinds) {
        const auto anchor = AnchorAt(k.phase, k.variant);
        const TemplateInfo* info = anchor ? FindKnownTemplate(anchor->templateNumber) : nullptr;
        // Kinds that share an anchor template cost one search over the shot, and a match is
        // credited to the first of them in the list.
        if (!info || !sought.insert(info->number).second) {
            continue;
        }
        std::error_code ec;
        const Image* tmpl =
            fs::exists(pack.PathOf(info->number), ec) ? pack.Get(info->number) : nullptr;
        if (!tmpl) {
            continue;
        }
        if (const auto at = FindTemplate(shot, *tmpl, info->tolerance)) {
            // The match point less the anchor's offset within the game gives the origin: a match
            // at (120, 80) with the anchor centre at (20, 30) puts it at (100, 50).
            return LocatedScreen{k, {at->x - anchor->centre.x, at->y - anchor->centre.y}};
        }
    }
    return std::nullopt;
}

std::optional<std::string> WriteTemplateCrop(const std::string& folder, const Image& shot,
                                             const CropProposal& proposal) {
    const fs::path templates = fs::path(folder) / "templates";
    std::error_code ec;
    fs::create_directories(templates, ec);
    // A folder that already exists is no error here, so repeated writes pass.
    if (ec) {
        return "cannot make folder '" + templates.string() + "': " + ec.message();
    }
    const std::string path =
        (templates / (std::to_string(proposal.templateNumber) + ".bmp")).string();
    if (!SaveBitmapFile(CropBitmap(shot, proposal.crop), path)) {
        return "cannot write '" + path + "'";
    }
    return std::nullopt;
}

std::optional<std::string> RefreshPackManifest(const std::string& folder) {
    const fs::path root(folder);
    const std::string manifestPath = (root / kPackManifestName).string();
    PackManifest manifest;
    const FileRead old = ReadWholeFile(manifestPath, kMaxManifestBytes);
    // A manifest that cannot be read or parsed counts as absent: name and date are then filled in
    // afresh below.
    if (old.status == FileRead::Status::Read) {
        if (auto parsed = ParsePackManifest(old.bytes)) {
            manifest = *parsed;
        }
    }
    if (manifest.name.empty()) {
        fs::path clean = fs::absolute(root).lexically_normal();
        // A path ending in a separator has an empty file name, as "." does once made absolute and
        // normalised: "/home/x/" steps up to "/home/x" and gives "x".
        if (clean.filename().empty()) {
            clean = clean.parent_path();
        }
        manifest.name = clean.filename().string();
    }
    if (manifest.date.empty()) {
        manifest.date = Today();
    }
    manifest.formatVersion = kPackFormatVersion;
    // The list is rebuilt from the folder rather than added to, so entries for deleted files drop
    // out.
    manifest.entries.clear();
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        // Entries are relative with forward slashes on every platform. The comparison below
        // therefore leaves out only the manifest at the root, not a file of that name in a
        // subfolder.
        const std::string entry = it->path().lexically_relative(root).generic_string();
        if (entry != kPackManifestName) {
            manifest.entries.push_back(entry);
        }
    }
    if (ec) {
        return "cannot list '" + folder + "': " + ec.message();
    }
    // Directory order is unspecified; sorting gives the same files the same manifest.
    std::sort(manifest.entries.begin(), manifest.entries.end());
    const std::string text = FormatPackManifest(manifest);
    std::string problem;
    // The text is parsed back before anything is written, so a name or entry the format rejects is
    // reported while the old manifest stays as it was.
    if (!ParsePackManifest(text, &problem)) {
        return "cannot list the pack in its manifest: " + problem;
    }
    if (auto failed = ReplaceFileContents(manifestPath, text)) {
        return "cannot write '" + manifestPath + "': " + *failed;
    }
    return std::nullopt;
}
