#pragma once
// The numbered template bitmaps, read from <folder>/templates/<n>.bmp once and
// kept for the run. A missing or unreadable file is "not found", logged once.

#include <map>
#include <string>

#include "screen/image.h"

class TemplatePack {
public:
    TemplatePack() = default;
    explicit TemplatePack(std::string folder) : folder_(std::move(folder)) {}

    void SetFolder(std::string folder);
    const std::string& folder() const { return folder_; }
    // Null when the template is missing or unreadable.
    const Image* Get(int number);
    // A copy for callers that change it; empty when missing.
    Image LoadTemplate(int number);

private:
    std::string folder_;
    std::map<int, Image> cache_;
    std::map<int, bool> failed_;
};

// The pack folder beside the executable: <ExecutableDirectory>/pack.
std::string DefaultPackFolder();
