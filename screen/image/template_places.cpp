/*
 * Holds one constant table of which template shows where on which screen, and answers lookups by
 * scanning it row by row. Anchor, Element and Mark build the rows and fill in the fields their
 * role does not use. The lookups differ in their fallback: an anchor falls back to the phase's
 * any-variant row, an element to its position's first row, a mark to nothing. TemplatesShownOn
 * gathers the rows of a whole screen, and PlaceInWindow turns a row's relative centre into window
 * coordinates.
 */
#include "screen/image/template_places.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace {

// The phases with a scene title, a framed screen, and so on, as masks.
constexpr PhaseMask kScene = Phases({6});
constexpr PhaseMask kMiniGames = kMiniGamePhases;

constexpr ShownTemplate Anchor(PhaseMask phases, int variant, int number, Point centre) {
    return {phases, variant, number, PlaceRole::Anchor, 0, centre, PlaceFrame::GameOrigin, {}};
}

// Elements do not depend on the variant: one row serves every variant of its phases.
constexpr ShownTemplate Element(int position, PhaseMask phases, int number, Point centre) {
    return {
        phases, kAnyVariant, number, PlaceRole::Element, position, centre, PlaceFrame::GameOrigin,
        {}};
}

// The defaults suit a mark with a fixed place; a sought one passes its own frame and a search
// rectangle in that same frame.
constexpr ShownTemplate Mark(PhaseMask phases, int number, Point centre,
                             PlaceFrame frame = PlaceFrame::GameOrigin, Rect searchRect = {}) {
    return {phases, kAnyVariant, number, PlaceRole::Mark, 0, centre, frame, searchRect};
}

// The scene titles' centre, and the dialog title's.
constexpr Point kSceneTitle{700, 33};
constexpr Point kDialogTitle{7, 558};
// The home icon sits a little in from the window's right edge, below the
// toolbar; it is sought in the band around it.
constexpr Point kHomeIcon{-28, 100};
// The x values are negative because they count from the window's right edge, as kHomeIcon's do.
constexpr Rect kHomeIconBand{-96, 72, -1, 200};

// An element position's first row is its usual place, drawn wherever a
// screen asks for it on a phase no row names.
constexpr std::array kPlaces = std::to_array<ShownTemplate>({
    Anchor(Phases({1}), kAnyVariant, 433, {0, 0}),
    Anchor(Phases({23}), kAnyVariant, 331, {0, 0}),
    Anchor(Phases({2}), kAnyVariant, 157, {0, 0}),
    Anchor(Phases({20}), kAnyVariant, 292, {0, 0}),
    Anchor(Phases({4}), kAnyVariant, 170, {0, 0}),
    Anchor(Phases({5}), kAnyVariant, 175, {0, 0}),
    Anchor(Phases({7}), kAnyVariant, 998, {0, 0}),
    Anchor(Phases({8}), kAnyVariant, 218, {0, 0}),
    Anchor(Phases({16}), kAnyVariant, 307, kDialogTitle),
    Anchor(kScene, kAnyVariant, 301, kSceneTitle),
    Anchor(kScene, 2, 302, kSceneTitle),
    Anchor(kScene, 3, 303, kSceneTitle),
    Anchor(kScene, 4, 304, kSceneTitle),
    Anchor(kScene, 5, 305, kSceneTitle),
    Anchor(kScene, 6, 321, kSceneTitle),
    Anchor(kScene, 7, 340, kSceneTitle),
    Anchor(kScene, 8, 358, kSceneTitle),
    Anchor(kScene, 9, 369, kSceneTitle),
    Anchor(kScene, 11, 397, kSceneTitle),
    Anchor(kScene, 14, 436, kSceneTitle),
    Anchor(kMiniGames, kAnyVariant, 284, {0, 0}),
    Anchor(kMiniGames, 2, 306, {0, 0}),
    Anchor(kMiniGames, 3, 413, {0, 0}),
    Anchor(kMiniGames, 8, 363, {0, 0}),
    Anchor(kMiniGames, 9, 375, {0, 0}),
    Anchor(kMiniGames, 10, 382, {0, 0}),
    Anchor(kMiniGames, 11, 400, {0, 0}),
    Anchor(kMiniGames, 12, 409, {0, 0}),
    Anchor(kMiniGames, 13, 422, {0, 0}),

    Element(12, Phases({1}), 434, {200, 163}),
    Element(14, Phases({2}), 293, {38, 108}),
    Element(15, Phases({16, 20}), 281, {-300, 120}),
    Element(17, Phases({16}), 312, {0, 60}),
    Element(17, Phases({5}), 312, {20, -58}),
    Element(19, kScene, 273, {313, -118}),
    Element(22, Phases({20}), 219, {-200, 300}),
    Element(22, Phases({8}), 219, {50, 0}),
    Element(24, Phases({23}), 173, {0, 100}),
    Element(25, Phases({4}), 171, {60, 0}),
    Element(27, Phases({7, 16, 20}), 215, {-300, 400}),
    Element(28, kMiniGames, 285, {711, -2}),
    Element(29, kMiniGames, 237, {682, -560}),
    Element(29, kScene, 237, {697, -521}),
    Element(35, kScene, 265, {162, -542}),

    Mark(Phases({2}), 432, {441, 34}),
    // The grid game's empty-cell board: its mark, and its first cell shown empty.
    Mark(Phases({14}), 327, {95, -440}),
    Mark(Phases({14}), 328, {118, -415}),
    Mark(kEveryScreen, 988, kHomeIcon, PlaceFrame::WindowTopRight, kHomeIconBand),
});

bool OnPhase(const ShownTemplate& row, int phase) {
    return ShowsOn(row.phases, phase);
}

} // namespace

std::span<const ShownTemplate> TemplatePlaces() {
    return kPlaces;
}

// An exact variant wins wherever its row stands, because an any-variant row is only held back
// until the scan ends. On phase 6, variant 2 gives template 302, while variant 10 has no row there
// and gives 301.
std::optional<ShownTemplate> AnchorAt(int phase, int variant) {
    std::optional<ShownTemplate> any;
    for (const ShownTemplate& row : kPlaces) {
        if (row.role != PlaceRole::Anchor || !OnPhase(row, phase)) {
            continue;
        }
        if (row.variant == variant) {
            return row;
        }
        if (row.variant == kAnyVariant && !any) {
            any = row;
        }
    }
    return any;
}

// Row order matters here. Position 17 is {20, -58} on phase 5 and {0, 60} on phase 16; on phase 7,
// which no row of that position names, it is {0, 60} again, because that row is listed first.
std::optional<ShownTemplate> ElementAt(int position, int phase) {
    std::optional<ShownTemplate> usual;
    for (const ShownTemplate& row : kPlaces) {
        if (row.role != PlaceRole::Element || row.position != position) {
            continue;
        }
        if (OnPhase(row, phase)) {
            return row;
        }
        if (!usual) {
            usual = row;
        }
    }
    return usual;
}

// The role is tested too, so the number of an anchor or element finds nothing here.
std::optional<ShownTemplate> MarkAt(int templateNumber) {
    for (const ShownTemplate& row : kPlaces) {
        if (row.role == PlaceRole::Mark && row.templateNumber == templateNumber) {
            return row;
        }
    }
    return std::nullopt;
}

std::vector<ShownTemplate> TemplatesShownOn(const ScreenKind& kind) {
    std::vector<ShownTemplate> shown;
    // Only one anchor is taken, since several rows may match the phase. Variant 0 has no row of
    // its own, so it ends at the any-variant anchor.
    if (auto anchor = AnchorAt(kind.phase, kind.variant)) {
        shown.push_back(*anchor);
    }
    // Rows marked kEveryScreen pass on every phase, so the home icon is listed even for a phase
    // without an anchor.
    for (const ShownTemplate& row : kPlaces) {
        if (row.role != PlaceRole::Anchor && OnPhase(row, kind.phase)) {
            shown.push_back(row);
        }
    }
    return shown;
}

std::vector<ScreenKind> ScreenKinds() {
    constexpr int kPhaseCount = 32;
    // The set sorts by phase and then variant, and merges a pair that several rows yield.
    std::set<std::pair<int, int>> kinds;
    for (const ShownTemplate& row : kPlaces) {
        if (row.role != PlaceRole::Anchor) {
            continue;
        }
        for (int phase = 1; phase < kPhaseCount; ++phase) {
            // A row for every screen names no phase in particular; without this test it would add
            // a kind for each phase from 1 to 31.
            if (row.phases != kEveryScreen && OnPhase(row, phase)) {
                kinds.insert({phase, row.variant == kAnyVariant ? 0 : row.variant});
            }
        }
    }
    std::vector<ScreenKind> out;
    for (const auto& [phase, variant] : kinds) {
        out.push_back({phase, variant});
    }
    return out;
}

// The origin plays no part for a template tied to the window's corner: in a window 1000 wide, the
// home icon's {-28, 100} becomes {972, 100}.
Point PlaceInWindow(const ShownTemplate& shown, Point origin, int windowWidthPx) {
    if (shown.frame == PlaceFrame::WindowTopRight) {
        return {windowWidthPx + shown.centre.x, shown.centre.y};
    }
    return {origin.x + shown.centre.x, origin.y + shown.centre.y};
}
