/*
 * Loads numbered template pictures on demand and remembers each outcome, so repeated searches read
 * a file at most once per folder. Get does the work: it tries the cache, then the set of failures,
 * then the disk, and checks the picture's size against the catalogue. LoadTemplate and the two
 * search functions go through Get, so they share its results and turn its null into an empty image
 * or no match.
 */
#include "screen/image/template_pack.h"

#include <filesystem>

#include "screen/image/bitmap_file.h"
#include "screen/image/matching.h"
#include "screen/image/template_catalogue.h"
#include "util/executable.h"
#include "util/log.h"
#include "util/paths.h"

namespace {
const Logger kLog("screen");
}

TemplatePack::TemplatePack() : folder_(DefaultPackFolder()) {}

// A number that failed in the old folder is tried afresh in the new one. asked_ is kept, since it
// covers the pack's whole life.
void TemplatePack::SetFolder(std::string folder) {
    folder_ = std::move(folder);
    cache_.clear();
    failed_.clear();
}

std::string TemplatePack::PathOf(int number) const {
    return folder_ + "/templates/" + std::to_string(number) + ".bmp";
}

const Image* TemplatePack::Get(int number) {
    asked_.insert(number);
    if (auto it = cache_.find(number); it != cache_.end()) {
        return &it->second;
    }
    if (failed_.count(number)) {
        return nullptr;
    }
    const std::string path = PathOf(number);
    Image image = LoadBitmapFile(path);
    if (image.empty()) {
        // Said once per file; every later search just misses.
        std::error_code ec;
        // The error_code overload does not throw on a file system error; the answer only picks the
        // wording of the warning.
        const bool exists = std::filesystem::exists(path, ec);
        kLog.warning("template " + std::to_string(number) + " not found: " + path +
                     (exists ? " is not a readable BMP picture" : " does not exist"));
        failed_.insert(number);
        return nullptr;
    }
    // A number the catalogue does not list is accepted at whatever size its file has.
    if (const TemplateInfo* known = FindKnownTemplate(number);
        known && (image.width() != known->widthPx || image.height() != known->heightPx)) {
        // Searched at another size it would match in the wrong places.
        kLog.warning("template " + std::to_string(number) + ": " + std::to_string(image.width()) +
                     "x" + std::to_string(image.height()) + ", expected " +
                     std::to_string(known->widthPx) + "x" + std::to_string(known->heightPx) +
                     "; not loaded (" + path + ")");
        failed_.insert(number);
        return nullptr;
    }
    // Map nodes stay put when others are added, so pointers returned earlier survive this insert.
    return &cache_.emplace(number, std::move(image)).first->second;
}

Image TemplatePack::LoadTemplate(int number) {
    const Image* image = Get(number);
    return image ? *image : Image();
}

std::string DefaultPackFolder() {
    return PackFolder();
}

std::optional<Point> FindTemplateInBitmap(const Image& image, TemplatePack& pack, int number,
                                          int tolerance) {
    const Image* tmpl = pack.Get(number);
    if (!tmpl) {
        return std::nullopt;
    }
    return FindTemplate(image, *tmpl, tolerance);
}

std::optional<Point> FindTemplateInBitmapRegion(const Image& image, TemplatePack& pack, int number,
                                                const Rect& rect, int tolerance) {
    const Image* tmpl = pack.Get(number);
    if (!tmpl) {
        return std::nullopt;
    }
    return FindTemplateInRect(image, *tmpl, rect, tolerance);
}
