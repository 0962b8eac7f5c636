/*
 * Turns a fixed table of template numbers and looks into full drawing specs, and paints a spec
 * into an image. BuildCatalogue joins each row with the size, tolerance and family from
 * FindKnownTemplate, then settles its two colours: a fixed pair by look or number, or else the
 * next pair from a list sorted by contrast. TemplateCatalogue keeps the result, FindTemplateSpec
 * searches it, and DrawTemplate hands a spec to the painter for its look. Colours depend on row
 * order and icon patterns on the number, so changing either changes the pictures.
 */
#include "tools/packgen/template_catalog.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

#include "screen/image/bitmap_ops.h"
#include "screen/image/template_catalogue.h"
#include "tools/packgen/pixel_font.h"
#include "tools/packgen/skin_colours.h"

namespace skin {
namespace {

// The number is the key for the size lookup and also seeds DrawIcon's pattern; the text is drawn
// for Word and Title alone. A row without a fixed colour pair takes the next one in the list, so a
// row put in the middle shifts the colours of later rows that do the same.
struct Row {
    int number;
    Look look;
    const char* text;
};

// Sizes, tolerances and families come from KnownTemplates; a row says how
// the practice skin draws the template.
const Row kRows[] = {
    {988, Look::HomeIcon, ""},
    {998, Look::FrameEdge, ""},
    {997, Look::FrameEdge, ""},
    {996, Look::FrameEdge, ""},
    {215, Look::FrameEdge, ""},
    {216, Look::FrameEdge, ""},
    {433, Look::Icon, ""},
    {331, Look::Word, "OK"},
    {332, Look::Word, "OK"},
    {390, Look::Word, "OK"},
    {173, Look::Word, "OK"},
    {157, Look::Icon, ""},
    {292, Look::Icon, ""},
    {170, Look::Icon, ""},
    {284, Look::Icon, ""},
    {296, Look::Icon, ""},
    {306, Look::Icon, ""},
    {325, Look::Icon, ""},
    {350, Look::Icon, ""},
    {363, Look::Icon, ""},
    {375, Look::Icon, ""},
    {382, Look::Icon, ""},
    {400, Look::Icon, ""},
    {409, Look::Icon, ""},
    {413, Look::Icon, ""},
    {422, Look::Icon, ""},
    {431, Look::Icon, ""},
    {307, Look::Title, "BONUS"},
    {308, Look::Title, "JOURNAL"},
    {309, Look::Title, "VICTORY"},
    {310, Look::Title, "EXPLORE"},
    {311, Look::Title, "TROPHY"},
    {322, Look::Title, "KEYRING"},
    {341, Look::Title, "ZONES"},
    {359, Look::Title, "UNLOCK"},
    {370, Look::Title, "SUMMARY"},
    {399, Look::Title, "NEXT UP"},
    {427, Look::Title, "QUEST"},
    {437, Look::Title, "PRIZES"},
    {175, Look::Icon, ""},
    {297, Look::Icon, ""},
    {298, Look::Icon, ""},
    {299, Look::Icon, ""},
    {300, Look::Icon, ""},
    {320, Look::Icon, ""},
    {339, Look::Icon, ""},
    {357, Look::Icon, ""},
    {373, Look::Icon, ""},
    {378, Look::Icon, ""},
    {435, Look::Icon, ""},
    {441, Look::Icon, ""},
    {302, Look::Title, "HARBOUR"},
    {301, Look::Title, "LIBRARY"},
    {303, Look::Title, "GARDEN"},
    {304, Look::Title, "ATTIC"},
    {305, Look::Title, "BAZAAR"},
    {321, Look::Title, "CELLAR"},
    {340, Look::Title, "DOCKS"},
    {358, Look::Title, "FOREST"},
    {369, Look::Title, "MANOR"},
    {397, Look::Title, "WHARF"},
    {436, Look::Title, "PIER"},
    {214, Look::Icon, ""},
    {218, Look::Strip, ""},
    {217, Look::Strip, ""},
    {434, Look::Square, ""},
    {293, Look::Icon, ""},
    {432, Look::Icon, ""},
    {273, Look::Word, "OK"},
    {279, Look::Word, "MAIN"},
    {312, Look::Word, "MAIN"},
    {313, Look::Word, "MAIN"},
    {314, Look::Word, "MAIN"},
    {315, Look::Word, "MAIN"},
    {323, Look::Word, "MAIN"},
    {342, Look::Word, "MAIN"},
    {360, Look::Word, "MAIN"},
    {1042, Look::Word, "MAIN"},
    {380, Look::Word, "MAIN"},
    {438, Look::Word, "MAIN"},
    {442, Look::Word, "MAIN"},
    {281, Look::Word, "YES"},
    {316, Look::Word, "YES"},
    {317, Look::Word, "YES"},
    {318, Look::Word, "YES"},
    {319, Look::Word, "YES"},
    {324, Look::Word, "YES"},
    {343, Look::Word, "YES"},
    {361, Look::Word, "YES"},
    {372, Look::Word, "YES"},
    {379, Look::Word, "YES"},
    {398, Look::Word, "YES"},
    {440, Look::Word, "YES"},
    {219, Look::Strip, ""},
    {220, Look::Strip, ""},
    {171, Look::Word, "CONTINUE"},
    {285, Look::Icon, ""},
    {338, Look::Icon, ""},
    {352, Look::Icon, ""},
    {365, Look::Icon, ""},
    {385, Look::Icon, ""},
    {401, Look::Icon, ""},
    {407, Look::Icon, ""},
    {415, Look::Icon, ""},
    {425, Look::Icon, ""},
    {237, Look::Word, "MENU"},
    {344, Look::Word, "MENU"},
    {345, Look::Word, "MENU"},
    {346, Look::Word, "MENU"},
    {347, Look::Word, "MENU"},
    {348, Look::Word, "MENU"},
    {349, Look::Word, "MENU"},
    {362, Look::Word, "MENU"},
    {374, Look::Word, "MENU"},
    {381, Look::Word, "MENU"},
    {439, Look::Word, "MENU"},
    {265, Look::LetterO, ""},
    // The emblems that tell the mini-games apart, each a size that fits the
    // rectangle it is sought in.
    {287, Look::Icon, ""},
    {326, Look::Icon, ""},
    {351, Look::Icon, ""},
    {364, Look::Icon, ""},
    {376, Look::Icon, ""},
    {383, Look::Icon, ""},
    {391, Look::Icon, ""},
    {403, Look::Icon, ""},
    {408, Look::Icon, ""},
    {411, Look::Icon, ""},
    {418, Look::Icon, ""},
    {423, Look::Icon, ""},
    {333, Look::Icon, ""},
    {355, Look::Icon, ""},
    {367, Look::Icon, ""},
    {386, Look::Icon, ""},
    {405, Look::Icon, ""},
    {417, Look::Icon, ""},
    {330, Look::Icon, ""},
    {356, Look::Icon, ""},
    {368, Look::Icon, ""},
    {377, Look::Icon, ""},
    {384, Look::Icon, ""},
    {389, Look::Icon, ""},
    {402, Look::Icon, ""},
    {414, Look::Icon, ""},
    {421, Look::Icon, ""},
    {424, Look::Icon, ""},
    {286, Look::Icon, ""},
    {329, Look::Icon, ""},
    {353, Look::Icon, ""},
    {366, Look::Icon, ""},
    {387, Look::Icon, ""},
    {395, Look::Icon, ""},
    {404, Look::Icon, ""},
    {406, Look::Icon, ""},
    {412, Look::Icon, ""},
    {416, Look::Icon, ""},
    {426, Look::Icon, ""},
    {288, Look::Icon, ""},
    {327, Look::Icon, ""},
    {420, Look::Icon, ""},
    // The collectors' own: the loose tile, the Continue word of one more
    // skin, and the empty grid cell. Last, so no earlier colour pair moves.
    {294, Look::Icon, ""},
    {176, Look::Icon, ""},
    {328, Look::Plain, ""},
    // The drag game: the mark of its six-cell board, and the loose piece as
    // the search sees it, in the strip reduced to the piece colour and turned.
    {419, Look::Icon, ""},
    {396, Look::Piece, ""},
};

Colour Rgb(int r, int g, int b) {
    return MakeColour(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                      static_cast<std::uint8_t>(b));
}

// Colours of {0, 128, 255}^3 that no named colour claims and no item-bar
// colour comes within 60 of.
std::vector<Colour> FreePalette() {
    // All eight lie on the 27-colour grid below, so 19 colours are left to pair up.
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
std::pair<Colour, Colour> FixedPair(const Row& row, const std::string& family) {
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
        return family == "strip" ? std::pair{kLightBlue, kNavy} : std::pair{kLightBlue, kBlack};
    default:
        break;
    }
    // 433, and 294 below, have Look::Icon, so the switch cannot tell them from the other icons.
    if (row.number == 433) {
        return {kBlue, kPaleYellow};
    }
    if (row.number == 294) {
        return {kTileInk, kBeige};
    }
    if (row.look == Look::Plain) {
        return {kBeige, kBlack}; // the ground is not drawn
    }
    // Two equal colours stand for "no fixed pair"; BuildCatalogue tests for that and takes a pair
    // from its list. A real fixed pair must therefore hold two different colours.
    return {0, 0};
}

std::vector<TemplateSpec> BuildCatalogue() {
    const std::vector<Colour> palette = FreePalette();
    std::vector<std::pair<Colour, Colour>> pairs;
    // Pairs far apart in brightness first, so words stay readable.
    for (std::size_t i = 0; i < palette.size(); ++i) {
        for (std::size_t j = 0; j < palette.size(); ++j) {
            // i < j takes each two colours once: 19 colours give 19 * 18 / 2 = 171 pairs at most.
            // Sets compare without regard to order, so blue with pale yellow, the fixed pair of
            // 433, is left out whichever comes first.
            if (i < j && !(std::set<Colour>{palette[i], palette[j]} ==
                           std::set<Colour>{kBlue, kPaleYellow})) {
                pairs.emplace_back(palette[i], palette[j]);
            }
        }
    }
    auto brightness = [](Colour c) { return RedOf(c) + GreenOf(c) + BlueOf(c); };
    // Brightness sums take few values, so many pairs tie. The stable sort keeps ties in palette
    // order; with std::sort their order, and with it the colours, could differ between libraries.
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
        spec.tolerance = known ? known->tolerance : 0;
        spec.look = row.look;
        spec.family = known ? known->family : "";
        spec.text = row.text;
        auto fixed = FixedPair(row, spec.family);
        if (fixed.first != fixed.second) {
            spec.ink = fixed.first;
            spec.ground = fixed.second;
        } else {
            // The first row to get here is 331. It takes the widest gap, 510: ground (0, 128, 0)
            // with sum 128 and ink (255, 128, 255) with sum 638. The modulo keeps the index in
            // range, but with more such rows than pairs some templates would share both colours.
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
        // Unsigned arithmetic wraps at 2^32. With an odd factor and an odd addend the lowest bit
        // of the state just alternates 0, 1, 0, 1, so eight bits are dropped to give DrawIcon's %
        // 2 test a bit that repeats far later.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

// Both corners are included. The loops are cut to the image, so a rectangle may reach past its
// edges, and one with x2 < x1 or y2 < y1 draws nothing.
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
    // 996 gets ink in columns 0..3, 215 in columns 0..1 and the others in 0..2.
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
    // Bites at scale 1 alone, since scale 2 was chosen with four columns to spare. Letters go from
    // the end until the rest fits, and the first one stays whatever its width.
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
    // The factor is odd, so different numbers give different seeds, and neighbours such as 284 and
    // 285 start far apart.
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
    // One draw for each inner pixel, row by row; an extra draw or another loop order would change
    // the icon. Starting at 3 leaves a one-pixel ring of ground inside the frame, and a side under
    // 7 pixels leaves no room for the pattern.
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
    // Each period ends in one ground line: at 3 the lines fall on y = 2, 5, 8 with two rows of ink
    // between them, at 4 on y = 3, 7, 11 with three.
    const int period = (spec.number == 219 || spec.number == 218) ? 3 : 4;
    for (int y = period - 1; y < image.height(); y += period) {
        FillRect(image, 0, y, image.width() - 1, y, spec.ground);
    }
}

// Four two-pixel strokes, one pixel in from the edge. The side strokes start at row 3 and the top
// and bottom ones at column 3, so the corners stay ground and the O looks round.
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
    // Made with width and height exchanged, since the quarter turn at the end exchanges them again
    // and the result must have the template's own size.
    Image lying(image.height(), image.width());
    lying.fill(spec.ground);
    const int w = lying.width();
    const int h = lying.height();
    FillRect(lying, 6, 10, w - 7, h - 1, spec.ink);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < w; ++x) {
            const int dx = x - w / 2;
            const int dy = y - 6;
            // A disc of radius 5 around (w / 2, 6). Its lowest rows, 10 and 11, fall inside the
            // body, so the knob joins it without a gap.
            if (dx * dx + dy * dy <= 25) {
                lying.setPixel(x, y, spec.ink);
            }
        }
    }
    // Cut after the body is filled, or the body would paint over the notch.
    FillRect(lying, 6, 18, 10, 26, spec.ground);
    RotateBitmap(lying, 90);
    image = std::move(lying);
}

} // namespace

// Built on the first call, once even with several threads, and kept until the program ends, so
// references and pointers into it stay valid.
const std::vector<TemplateSpec>& TemplateCatalogue() {
    static const std::vector<TemplateSpec> catalogue = BuildCatalogue();
    return catalogue;
}

// Returns the first match in table order. A row that FindKnownTemplate does not know is still in
// the list with width and height 0, so a non-null answer does not promise a picture.
const TemplateSpec* FindTemplateSpec(int number) {
    for (const TemplateSpec& spec : TemplateCatalogue()) {
        if (spec.number == number) {
            return &spec;
        }
    }
    return nullptr;
}

// Each painter covers the whole canvas or, for a piece, replaces it. A new Look needs a case here,
// or its canvas comes back unpainted.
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
