#pragma once
// The numbered template bitmaps, read from <folder>/templates/<n>.bmp once and
// kept for the run. A missing or unreadable file, or a picture whose size is
// not the one KnownTemplates gives its number, is "not found", logged once.

#include <map>
#include <optional>
#include <set>
#include <string>

#include "screen/image/image.h"

class TemplatePack {
  public:
    // The pack folder beside the executable.
    TemplatePack();
    explicit TemplatePack(std::string folder) : folder_(std::move(folder)) {}

    // Forgets every template read so far, and every failure.
    void SetFolder(std::string folder);
    const std::string& folder() const { return folder_; }
    // Null when the template is missing or unreadable. The pointer stays valid
    // until SetFolder or the pack's end.
    const Image* Get(int number);
    // A copy for callers that change it; empty when missing.
    Image LoadTemplate(int number);
    std::string PathOf(int number) const;
    // Every number Get was asked for since the pack was made, found or not,
    // so a test can tell which templates a run searched for.
    const std::set<int>& asked() const { return asked_; }

  private:
    std::string folder_;
    std::map<int, Image> cache_;
    std::set<int> failed_;
    std::set<int> asked_;
};

// The pack folder beside the executable, or the installed one (PackFolder).
std::string DefaultPackFolder();

// FindTemplate with template `number` of the pack; not found when it is missing.
std::optional<Point> FindTemplateInBitmap(const Image& image, TemplatePack& pack, int number,
                                          int tolerance);
// Crop to rect, then FindTemplate; the centre in the picture's coordinates.
std::optional<Point> FindTemplateInBitmapRegion(const Image& image, TemplatePack& pack, int number,
                                                const Rect& rect, int tolerance);
