#pragma once
// Builds a template pack from screenshots of the game: for a screenshot of a
// known kind with the game at a known origin, it proposes a crop for each
// template that kind shows and the pack lacks (at the template's place, or,
// for one the game does not fix, the best crop of its search rectangle),
// writes accepted crops as templates/NNN.bmp, and keeps the pack's manifest
// up to date.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "screen/image/image.h"
#include "screen/image/template_pack.h"
#include "screen/image/template_places.h"
#include "tools/packer/edge_contrast_crop.h"

// One proposed crop.
struct CropProposal {
    int templateNumber = 0;
    CropStatus status = CropStatus::Found;
    Rect crop{}; // inclusive, in the screenshot
    // Why it cannot be taken, for a status other than Found.
    std::string problem;
    // For a Found crop, what a person should look at (a crop of one colour
    // may be the ground where the screenshot lacks the element); else empty.
    std::string note;
};

// A crop for every template that kind shows and that numbers do not hold, in
// the order TemplatesShownOn gives. A place (or search rectangle) reaching
// past the picture is not Found; a crop at a known place otherwise is.
std::vector<CropProposal> ProposeCrops(const Image& shot, const ScreenKind& kind, Point origin,
                                       const std::set<int>& have);

// Which of the numbered templates the pack in folder holds (readable, of its
// catalogue size).
std::set<int> TemplatesHeld(const std::string& folder);

// A screen told by an anchor template found in it.
struct LocatedScreen {
    ScreenKind kind;
    Point origin;
};
// Seeks the anchors of kind (every kind's anchors when kind is empty) that
// the pack holds, each over the whole screenshot; the first found gives the
// kind and origin. Nothing when none is found.
std::optional<LocatedScreen> LocateByAnchors(const Image& shot, TemplatePack& pack,
                                             const std::optional<ScreenKind>& kind);

// Writes the proposal's crop as templates/NNN.bmp below folder (making the
// templates folder when needed). The failure's reason, or nothing.
std::optional<std::string> WriteTemplateCrop(const std::string& folder, const Image& shot,
                                             const CropProposal& proposal);

// Writes folder's pack.txt listing every file below folder (but itself) as
// an entry; an existing readable manifest keeps its name, author and date,
// a new one is named after the folder and dated today. The failure's
// reason, or nothing.
std::optional<std::string> RefreshPackManifest(const std::string& folder);
