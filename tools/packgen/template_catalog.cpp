#include "tools/packgen/template_catalog.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

#include "screen/image/bitmap_ops.h"
#include "screen/image/template_sizes.h"
#include "tools/packgen/pixel_font.h"
#include "tools/packgen/skin_colours.h"

namespace skin {
namespace {

struct Row {
    int number;
    int tolerance;
    Look look;
    const char* family;
    const char* text;
};

// Tolerances are the searches' own, as are the sizes, which come from
// KnownTemplates; families group the templates that stand for one element.
const Row kRows[] = {
    {988, 25, Look::HomeIcon, "home", ""},
    {998, 35, Look::FrameEdge, "frame", ""},
    {997, 35, Look::FrameEdge, "frame", ""},
    {996, 35, Look::FrameEdge, "frame", ""},
    {215, 35, Look::FrameEdge, "frame", ""},
    {216, 35, Look::FrameEdge, "frame", ""},
    {433, 25, Look::Icon, "panel-anchor", ""},
    {331, 25, Look::Word, "dialog-ok", "OK"},
    {332, 50, Look::Word, "dialog-ok", "OK"},
    {390, 50, Look::Word, "dialog-ok", "OK"},
    {173, 50, Look::Word, "dialog-ok", "OK"},
    {157, 25, Look::Icon, "tile-anchor", ""},
    {292, 25, Look::Icon, "yes-dialog-anchor", ""},
    {170, 15, Look::Icon, "continue-anchor", ""},
    {284, 25, Look::Icon, "minigame-anchor", ""},
    {296, 25, Look::Icon, "minigame-anchor", ""},
    {306, 25, Look::Icon, "minigame-anchor", ""},
    {325, 25, Look::Icon, "minigame-anchor", ""},
    {350, 25, Look::Icon, "minigame-anchor", ""},
    {363, 25, Look::Icon, "minigame-anchor", ""},
    {375, 25, Look::Icon, "minigame-anchor", ""},
    {382, 25, Look::Icon, "minigame-anchor", ""},
    {400, 25, Look::Icon, "minigame-anchor", ""},
    {409, 25, Look::Icon, "minigame-anchor", ""},
    {413, 25, Look::Icon, "minigame-anchor", ""},
    {422, 25, Look::Icon, "minigame-anchor", ""},
    {431, 25, Look::Icon, "minigame-anchor", ""},
    {307, 25, Look::Title, "dialog-title", "BONUS"},
    {308, 25, Look::Title, "dialog-title", "JOURNAL"},
    {309, 25, Look::Title, "dialog-title", "VICTORY"},
    {310, 25, Look::Title, "dialog-title", "EXPLORE"},
    {311, 25, Look::Title, "dialog-title", "TROPHY"},
    {322, 25, Look::Title, "dialog-title", "KEYRING"},
    {341, 25, Look::Title, "dialog-title", "ZONES"},
    {359, 25, Look::Title, "dialog-title", "UNLOCK"},
    {370, 25, Look::Title, "dialog-title", "SUMMARY"},
    {399, 25, Look::Title, "dialog-title", "NEXT UP"},
    {427, 25, Look::Title, "dialog-title", "QUEST"},
    {437, 25, Look::Title, "dialog-title", "PRIZES"},
    {175, 60, Look::Icon, "main-anchor", ""},
    {297, 60, Look::Icon, "main-anchor", ""},
    {298, 60, Look::Icon, "main-anchor", ""},
    {299, 60, Look::Icon, "main-anchor", ""},
    {300, 60, Look::Icon, "main-anchor", ""},
    {320, 60, Look::Icon, "main-anchor", ""},
    {339, 60, Look::Icon, "main-anchor", ""},
    {357, 60, Look::Icon, "main-anchor", ""},
    {373, 60, Look::Icon, "main-anchor", ""},
    {378, 60, Look::Icon, "main-anchor", ""},
    {435, 60, Look::Icon, "main-anchor", ""},
    {441, 60, Look::Icon, "main-anchor", ""},
    {302, 50, Look::Title, "scene-title", "HARBOUR"},
    {301, 50, Look::Title, "scene-title", "LIBRARY"},
    {303, 50, Look::Title, "scene-title", "GARDEN"},
    {304, 50, Look::Title, "scene-title", "ATTIC"},
    {305, 50, Look::Title, "scene-title", "BAZAAR"},
    {321, 50, Look::Title, "scene-title", "CELLAR"},
    {340, 50, Look::Title, "scene-title", "DOCKS"},
    {358, 50, Look::Title, "scene-title", "FOREST"},
    {369, 50, Look::Title, "scene-title", "MANOR"},
    {397, 50, Look::Title, "scene-title", "WHARF"},
    {436, 50, Look::Title, "scene-title", "PIER"},
    {214, 25, Look::Icon, "frame-screen-anchor", ""},
    {218, 15, Look::Strip, "bar-anchor", ""},
    {217, 15, Look::Strip, "bar-anchor", ""},
    {434, 25, Look::Square, "marker", ""},
    {293, 25, Look::Icon, "tile", ""},
    {432, 5, Look::Icon, "tile-board-done", ""},
    {273, 50, Look::Word, "ok", "OK"},
    {279, 60, Look::Word, "main", "MAIN"},
    {312, 60, Look::Word, "main", "MAIN"},
    {313, 60, Look::Word, "main", "MAIN"},
    {314, 60, Look::Word, "main", "MAIN"},
    {315, 60, Look::Word, "main", "MAIN"},
    {323, 60, Look::Word, "main", "MAIN"},
    {342, 60, Look::Word, "main", "MAIN"},
    {360, 60, Look::Word, "main", "MAIN"},
    {1042, 60, Look::Word, "main", "MAIN"},
    {380, 60, Look::Word, "main", "MAIN"},
    {438, 60, Look::Word, "main", "MAIN"},
    {442, 60, Look::Word, "main", "MAIN"},
    {281, 60, Look::Word, "yes", "YES"},
    {316, 60, Look::Word, "yes", "YES"},
    {317, 60, Look::Word, "yes", "YES"},
    {318, 60, Look::Word, "yes", "YES"},
    {319, 60, Look::Word, "yes", "YES"},
    {324, 60, Look::Word, "yes", "YES"},
    {343, 60, Look::Word, "yes", "YES"},
    {361, 60, Look::Word, "yes", "YES"},
    {372, 60, Look::Word, "yes", "YES"},
    {379, 60, Look::Word, "yes", "YES"},
    {398, 60, Look::Word, "yes", "YES"},
    {440, 60, Look::Word, "yes", "YES"},
    {219, 25, Look::Strip, "strip", ""},
    {220, 25, Look::Strip, "strip", ""},
    {171, 25, Look::Word, "continue", "CONTINUE"},
    {285, 25, Look::Icon, "mark", ""},
    {338, 25, Look::Icon, "mark", ""},
    {352, 25, Look::Icon, "mark", ""},
    {365, 25, Look::Icon, "mark", ""},
    {385, 25, Look::Icon, "mark", ""},
    {401, 25, Look::Icon, "mark", ""},
    {407, 25, Look::Icon, "mark", ""},
    {415, 25, Look::Icon, "mark", ""},
    {425, 25, Look::Icon, "mark", ""},
    {237, 50, Look::Word, "menu", "MENU"},
    {344, 50, Look::Word, "menu", "MENU"},
    {345, 50, Look::Word, "menu", "MENU"},
    {346, 50, Look::Word, "menu", "MENU"},
    {347, 50, Look::Word, "menu", "MENU"},
    {348, 50, Look::Word, "menu", "MENU"},
    {349, 50, Look::Word, "menu", "MENU"},
    {362, 50, Look::Word, "menu", "MENU"},
    {374, 50, Look::Word, "menu", "MENU"},
    {381, 50, Look::Word, "menu", "MENU"},
    {439, 50, Look::Word, "menu", "MENU"},
    {265, 25, Look::LetterO, "letter-o", ""},
    // The emblems that tell the mini-games apart, each a size that fits the
    // rectangle it is sought in.
    {287, 25, Look::Icon, "circuit-emblem", ""},
    {326, 25, Look::Icon, "circuit-emblem", ""},
    {351, 25, Look::Icon, "circuit-emblem", ""},
    {364, 25, Look::Icon, "circuit-emblem", ""},
    {376, 25, Look::Icon, "circuit-emblem", ""},
    {383, 25, Look::Icon, "circuit-emblem", ""},
    {391, 25, Look::Icon, "circuit-emblem", ""},
    {403, 25, Look::Icon, "circuit-emblem", ""},
    {408, 25, Look::Icon, "circuit-emblem", ""},
    {411, 25, Look::Icon, "circuit-emblem", ""},
    {418, 25, Look::Icon, "circuit-emblem", ""},
    {423, 25, Look::Icon, "circuit-emblem", ""},
    {333, 25, Look::Icon, "column-emblem", ""},
    {355, 25, Look::Icon, "column-emblem", ""},
    {367, 25, Look::Icon, "column-emblem", ""},
    {386, 25, Look::Icon, "column-emblem", ""},
    {405, 25, Look::Icon, "column-emblem", ""},
    {417, 25, Look::Icon, "column-emblem", ""},
    {330, 25, Look::Icon, "drag-emblem", ""},
    {356, 25, Look::Icon, "drag-emblem", ""},
    {368, 25, Look::Icon, "drag-emblem", ""},
    {377, 25, Look::Icon, "drag-emblem", ""},
    {384, 25, Look::Icon, "drag-emblem", ""},
    {389, 25, Look::Icon, "drag-emblem", ""},
    {402, 25, Look::Icon, "drag-emblem", ""},
    {414, 25, Look::Icon, "drag-emblem", ""},
    {421, 25, Look::Icon, "drag-emblem", ""},
    {424, 25, Look::Icon, "drag-emblem", ""},
    {286, 25, Look::Icon, "grid-emblem", ""},
    {329, 25, Look::Icon, "swap-emblem", ""},
    {353, 25, Look::Icon, "swap-emblem", ""},
    {366, 25, Look::Icon, "swap-emblem", ""},
    {387, 25, Look::Icon, "swap-emblem", ""},
    {395, 25, Look::Icon, "swap-emblem", ""},
    {404, 25, Look::Icon, "swap-emblem", ""},
    {406, 25, Look::Icon, "swap-emblem", ""},
    {412, 25, Look::Icon, "swap-emblem", ""},
    {416, 25, Look::Icon, "swap-emblem", ""},
    {426, 25, Look::Icon, "swap-emblem", ""},
    {288, 25, Look::Icon, "puzzle-emblem", ""},
    {327, 10, Look::Icon, "grid-empty-cells", ""},
    {420, 10, Look::Icon, "puzzle-level-mark", ""},
    // The collectors' own: the loose tile, the Continue word of one more
    // skin, and the empty grid cell. Last, so no earlier colour pair moves.
    {294, 35, Look::Icon, "tile-loose", ""},
    {176, 60, Look::Icon, "continue", ""},
    {328, 10, Look::Plain, "grid-empty-cell", ""},
    // The drag game: the mark of its six-cell board, and the loose piece as
    // the search sees it, in the strip reduced to the piece colour and turned.
    {419, 10, Look::Icon, "drag-level-mark", ""},
    {396, 0, Look::Piece, "loose-piece", ""},
};

Colour Rgb(int r, int g, int b) {
    return MakeColour(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                      static_cast<std::uint8_t>(b));
}

// Colours of {0, 128, 255}^3 that no named colour claims and no item-bar
// colour comes within 60 of.
std::vector<Colour> FreePalette() {
    const std::set<Colour> reserved = {Rgb(255, 255, 255), Rgb(0, 0, 0),       Rgb(255, 128, 0),
                                       Rgb(255, 255, 0),   Rgb(128, 255, 255), Rgb(0, 0, 128),
                                       Rgb(128, 128, 128), Rgb(128, 128, 255)};
    std::vector<Colour> palette;
    const int levels[] = {0, 128, 255};
    for (int r : levels) {
        for (int g : levels) {
            for (int b : levels) {
                if (!reserved.count(Rgb(r, g, b))) {
                    palette.push_back(Rgb(r, g, b));
                }
            }
        }
    }
    return palette;
}

// Fixed colour pairs of the looks the system describes; every other template
// gets a pair of its own, so no two families share both colours.
std::pair<Colour, Colour> FixedPair(const Row& row) {
    switch (row.look) {
    case Look::HomeIcon:
        return {kWhite, kNavy};
    case Look::FrameEdge:
        return {kOrange, kYellow};
    case Look::Square:
        return {kYellow, kBlack};
    case Look::LetterO:
        return {kWhite, kBlack};
    case Look::Piece:
        return {kLoosePiece, kBlack};
    case Look::Strip:
        return std::string(row.family) == "strip" ? std::pair{kLightBlue, kNavy}
                                                  : std::pair{kLightBlue, kBlack};
    default:
        break;
    }
    if (row.number == 433) {
        return {kBlue, kPaleYellow};
    }
    if (row.number == 294) {
        return {kTileInk, kBeige};
    }
    if (row.look == Look::Plain) {
        return {kBeige, kBlack}; // the ground is not drawn
    }
    return {0, 0};
}

std::vector<TemplateSpec> BuildCatalogue() {
    const std::vector<Colour> palette = FreePalette();
    std::vector<std::pair<Colour, Colour>> pairs;
    // Pairs far apart in brightness first, so words stay readable.
    for (std::size_t i = 0; i < palette.size(); ++i) {
        for (std::size_t j = 0; j < palette.size(); ++j) {
            if (i < j && !(std::set<Colour>{palette[i], palette[j]} ==
                           std::set<Colour>{kBlue, kPaleYellow})) {
                pairs.emplace_back(palette[i], palette[j]);
            }
        }
    }
    auto brightness = [](Colour c) { return RedOf(c) + GreenOf(c) + BlueOf(c); };
    std::stable_sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) {
        return std::abs(brightness(a.first) - brightness(a.second)) >
               std::abs(brightness(b.first) - brightness(b.second));
    });
    std::size_t next = 0;
    std::vector<TemplateSpec> catalogue;
    for (const Row& row : kRows) {
        TemplateSpec spec;
        spec.number = row.number;
        // Every row is a known template; a missing one draws nothing and the
        // pack lint says so.
        const TemplateInfo* known = FindKnownTemplate(row.number);
        spec.width = known ? known->widthPx : 0;
        spec.height = known ? known->heightPx : 0;
        spec.tolerance = row.tolerance;
        spec.look = row.look;
        spec.family = row.family;
        spec.text = row.text;
        auto fixed = FixedPair(row);
        if (fixed.first != fixed.second) {
            spec.ink = fixed.first;
            spec.ground = fixed.second;
        } else {
            const auto& pair = pairs[next++ % pairs.size()];
            // The darker colour is the ground.
            const bool firstDarker = brightness(pair.first) < brightness(pair.second);
            spec.ground = firstDarker ? pair.first : pair.second;
            spec.ink = firstDarker ? pair.second : pair.first;
        }
        catalogue.push_back(spec);
    }
    return catalogue;
}

// A small deterministic generator so every run draws the same pictures.
struct Lcg {
    std::uint32_t state;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

void FillRect(Image& image, int x1, int y1, int x2, int y2, Colour colour) {
    for (int y = std::max(0, y1); y <= std::min(image.height() - 1, y2); ++y) {
        for (int x = std::max(0, x1); x <= std::min(image.width() - 1, x2); ++x) {
            image.setPixel(x, y, colour);
        }
    }
}

void DrawHomeIcon(Image& image, const TemplateSpec& spec) {
    image.fill(spec.ground);
    const int w = image.width();
    const int mid = w / 2;
    // roof
    for (int row = 0; row <= mid - 3; ++row) {
        FillRect(image, mid - row, 3 + row, mid + row, 3 + row, spec.ink);
    }
    // walls with a door
    FillRect(image, 5, mid + 1, w - 6, w - 4, spec.ink);
    FillRect(image, mid - 2, w - 9, mid + 2, w - 4, spec.ground);
}

void DrawFrameEdge(Image& image, const TemplateSpec& spec) {
    // Orange edge on the left, yellow face on the right; the split differs
    // per slice so each keeps its own shape.
    const int edge = spec.number == 996 ? 4 : (spec.number == 215 ? 2 : 3);
    image.fill(spec.ground);
    FillRect(image, 0, 0, edge - 1, image.height() - 1, spec.ink);
}

void DrawWord(Image& image, const TemplateSpec& spec) {
    image.fill(spec.ground);
    int scale = 1;
    if (TextWidth(spec.text, 2) + 4 <= spec.width && kLetterHeight * 2 + 2 <= spec.height) {
        scale = 2;
    }
    int textWidth = TextWidth(spec.text, scale);
    std::string text = spec.text;
    while (textWidth > spec.width && text.size() > 1) {
        text.pop_back();
        textWidth = TextWidth(text, scale);
    }
    const int x = (spec.width - textWidth) / 2;
    const int y = std::max(0, (spec.height - kLetterHeight * scale) / 2);
    DrawText(image, x, y, text, spec.ink, scale);
}

void DrawTitle(Image& image, const TemplateSpec& spec) {
    image.fill(spec.ground);
    DrawText(image, 0, 0, spec.text, spec.ink);
}

void DrawIcon(Image& image, const TemplateSpec& spec) {
    image.fill(spec.ground);
    Lcg rng{static_cast<std::uint32_t>(spec.number) * 2654435761u};
    const int w = image.width();
    const int h = image.height();
    // An emblem: a frame one pixel in, then a random block pattern inside.
    for (int x = 1; x < w - 1; ++x) {
        image.setPixel(x, 1, spec.ink);
        image.setPixel(x, h - 2, spec.ink);
    }
    for (int y = 1; y < h - 1; ++y) {
        image.setPixel(1, y, spec.ink);
        image.setPixel(w - 2, y, spec.ink);
    }
    for (int y = 3; y < h - 3; ++y) {
        for (int x = 3; x < w - 3; ++x) {
            if (rng.next() % 2 == 0) {
                image.setPixel(x, y, spec.ink);
            }
        }
    }
}

void DrawPlain(Image& image, const TemplateSpec& spec) {
    image.fill(spec.ink);
}

void DrawSquare(Image& image, const TemplateSpec& spec) {
    image.fill(spec.ground);
    FillRect(image, 3, 3, image.width() - 4, image.height() - 4, spec.ink);
}

void DrawStrips(Image& image, const TemplateSpec& spec) {
    image.fill(spec.ink);
    const int period = (spec.number == 219 || spec.number == 218) ? 3 : 4;
    for (int y = period - 1; y < image.height(); y += period) {
        FillRect(image, 0, y, image.width() - 1, y, spec.ground);
    }
}

void DrawLetterO(Image& image, const TemplateSpec& spec) {
    image.fill(spec.ground);
    const int w = image.width();
    const int h = image.height();
    FillRect(image, 3, 1, w - 4, 2, spec.ink);
    FillRect(image, 3, h - 3, w - 4, h - 2, spec.ink);
    FillRect(image, 1, 3, 2, h - 4, spec.ink);
    FillRect(image, w - 3, 3, w - 2, h - 4, spec.ink);
}

// Drawn lying along the strip, 48 x 36: a body with a knob on top and a
// notch on the left, then turned as the search turns the strip.
void DrawPiece(Image& image, const TemplateSpec& spec) {
    Image lying(image.height(), image.width());
    lying.fill(spec.ground);
    const int w = lying.width();
    const int h = lying.height();
    FillRect(lying, 6, 10, w - 7, h - 1, spec.ink);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < w; ++x) {
            const int dx = x - w / 2;
            const int dy = y - 6;
            if (dx * dx + dy * dy <= 25) {
                lying.setPixel(x, y, spec.ink);
            }
        }
    }
    FillRect(lying, 6, 18, 10, 26, spec.ground);
    RotateBitmap(lying, 90);
    image = std::move(lying);
}

} // namespace

const std::vector<TemplateSpec>& TemplateCatalogue() {
    static const std::vector<TemplateSpec> catalogue = BuildCatalogue();
    return catalogue;
}

const TemplateSpec* FindTemplateSpec(int number) {
    for (const TemplateSpec& spec : TemplateCatalogue()) {
        if (spec.number == number) {
            return &spec;
        }
    }
    return nullptr;
}

Image DrawTemplate(const TemplateSpec& spec) {
    Image image(spec.width, spec.height);
    switch (spec.look) {
    case Look::HomeIcon:
        DrawHomeIcon(image, spec);
        break;
    case Look::FrameEdge:
        DrawFrameEdge(image, spec);
        break;
    case Look::Word:
        DrawWord(image, spec);
        break;
    case Look::Title:
        DrawTitle(image, spec);
        break;
    case Look::Icon:
        DrawIcon(image, spec);
        break;
    case Look::Square:
        DrawSquare(image, spec);
        break;
    case Look::Plain:
        DrawPlain(image, spec);
        break;
    case Look::Strip:
        DrawStrips(image, spec);
        break;
    case Look::LetterO:
        DrawLetterO(image, spec);
        break;
    case Look::Piece:
        DrawPiece(image, spec);
        break;
    }
    return image;
}

} // namespace skin
