/*
 * Holds the three practice scenes and paints any of them at a given origin. The scenes are built
 * once, on first use, with item spots chosen by a seeded generator. DrawScene then repaints the
 * scenery from the scene's own seed and sets the items on top, leaving out those already gone.
 * Since everything random comes from fixed seeds, changing a seed or the order of the draws
 * changes the pictures and the ids taken from them.
 */
#include "tools/packgen/practice_scenes.h"

#include <algorithm>

namespace skin {
namespace {

struct Lcg {
    std::uint32_t state;
    std::uint32_t next() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
    // Both ends are included: range(8, 50) can give 8 and 50. low must not exceed high, since low
    // = high + 1 would divide by zero.
    int range(int low, int high) { return low + static_cast<int>(next() % (high - low + 1)); }
};

// Scene colours keep red at 62..66 or 190..194, out of reach of every template colour.
Colour SceneColour(Lcg& rng) {
    const int red = (rng.next() % 2 ? 190 : 62) + rng.range(0, 4);
    return MakeColour(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(rng.range(0, 255)),
                      static_cast<std::uint8_t>(rng.range(0, 255)));
}

// Both corners of the rectangle are painted. It is cut to the image first, and one whose x2 or y2
// lies before its start paints nothing.
void Fill(Image& image, const Rect& r, Colour colour) {
    for (int y = std::max(0, r.y1); y <= std::min(image.height() - 1, r.y2); ++y) {
        for (int x = std::max(0, r.x1); x <= std::min(image.width() - 1, r.x2); ++x) {
            image.setPixel(x, y, colour);
        }
    }
}

// A pixel belongs to the disc when its squared distance is at most radius squared. For radius 4
// the offset (4, 0) gives 16 and is painted, while (3, 3) gives 18 and is not. The clip keeps
// scenery off the page around the scene.
void FillDisc(Image& image, Point centre, int radius, Colour colour, const Rect& clip) {
    for (int y = centre.y - radius; y <= centre.y + radius; ++y) {
        for (int x = centre.x - radius; x <= centre.x + radius; ++x) {
            const int dx = x - centre.x;
            const int dy = y - centre.y;
            if (dx * dx + dy * dy <= radius * radius && x >= clip.x1 && x <= clip.x2 &&
                y >= clip.y1 && y <= clip.y2 && image.contains(x, y)) {
                image.setPixel(x, y, colour);
            }
        }
    }
}

std::vector<SceneItem> Items(const std::vector<std::string>& names, std::uint32_t seed) {
    // A 6 x 4 grid of spots over the picture, away from the hashed regions and
    // the OK button's place; each scene takes its own spots.
    std::vector<Point> spots;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 6; ++column) {
            const Point p{60 + column * 125, -460 + row * 100};
            if (p.x > 280 && p.x < 350 && p.y > -160) {
                continue;
            }
            spots.push_back(p);
        }
    }
    Lcg rng{seed};
    std::vector<SceneItem> items;
    for (const std::string& name : names) {
        // The chosen spot is erased, so no two items share one. The grid must hold at least as
        // many spots as there are names, or the modulo would be by zero.
        const std::size_t pick = rng.next() % spots.size();
        Point at = spots[pick];
        spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(pick));
        // Spots lie 125 pixels apart across and 100 down, so after these shifts neighbours still
        // keep at least 85 and 70 pixels between them.
        at.x += rng.range(-20, 20);
        at.y += rng.range(-15, 15);
        items.push_back({name, at});
    }
    return items;
}

// Each scene has two seeds: the number after its name drives the scenery, and the one given to
// Items places the items. The three points at the end are the star, the multiple objects and the
// popbox, in that order.
std::vector<PracticeScene> BuildScenes() {
    std::vector<PracticeScene> scenes;
    scenes.push_back({"Harbour",
                      101,
                      Items({"ANCHOR", "ROPE", "LANTERN", "BARREL", "COMPASS", "GULL", "NET", "OAR",
                             "CRAB", "HOOK", "SAIL", "FISH"},
                            11),
                      {120, -300},
                      {520, -220},
                      {660, -420}});
    scenes.push_back({"Library",
                      202,
                      Items({"BOOK", "CANDLE", "QUILL", "GLOBE", "CLOCK", "KEY", "SCROLL",
                             "INKWELL", "GLASSES", "LADDER", "FEATHER", "VASE"},
                            22),
                      {240, -420},
                      {400, -330},
                      {700, -250}});
    scenes.push_back({"Garden",
                      303,
                      Items({"ROSE", "SPADE", "SNAIL", "BIRDHOUSE", "WATERCAN", "RAKE", "BEE",
                             "TULIP", "FENCE", "SWING", "FROG", "BENCH"},
                            33),
                      {90, -200},
                      {610, -360},
                      {380, -470}});
    return scenes;
}

} // namespace

const std::vector<PracticeScene>& PracticeScenes() {
    static const std::vector<PracticeScene> scenes = BuildScenes();
    return scenes;
}

void DrawScene(Image& image, Point origin, const PracticeScene& scene,
               const std::vector<std::string>& gone) {
    const Rect area{origin.x + kSceneArea.x1, origin.y + kSceneArea.y1, origin.x + kSceneArea.x2,
                    origin.y + kSceneArea.y2};
    // One generator runs through the background and all 60 shapes, so an extra draw anywhere
    // changes everything painted after it.
    Lcg rng{scene.seed};
    Fill(image, area, SceneColour(rng));
    // Scenery: overlapping blocks and discs.
    for (int i = 0; i < 60; ++i) {
        const int x = rng.range(area.x1, area.x2);
        const int y = rng.range(area.y1, area.y2);
        const Colour colour = SceneColour(rng);
        if (rng.next() % 2) {
            Fill(image,
                 Rect{x, y, std::min(area.x2, x + rng.range(20, 160)),
                      std::min(area.y2, y + rng.range(10, 90))},
                 colour);
        } else {
            FillDisc(image, Point{x, y}, rng.range(8, 50), colour, area);
        }
    }
    // The items: a small disc with a darker core each.
    for (const SceneItem& item : scene.items) {
        if (std::find(gone.begin(), gone.end(), item.name) != gone.end()) {
            continue;
        }
        // The colour is seeded from the name's length and first letter, so it doesn't depend on
        // which other items are gone. ROPE gives 4 * 7919 + 82 = 31758; SPADE, SNAIL and SWING
        // share one seed and so one colour.
        Lcg itemRng{static_cast<std::uint32_t>(item.name.size() * 7919u + item.name[0])};
        const Point at{origin.x + item.at.x, origin.y + item.at.y};
        FillDisc(image, at, 9, SceneColour(itemRng), area);
        FillDisc(image, at, 4, MakeColour(64, 20, 20), area);
    }
}

} // namespace skin
