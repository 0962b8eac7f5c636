/*
 * Holds the table of known templates, built at compile time, and answers lookups in it. Each
 * Family states once the name, description and phases that its templates share; Row joins them
 * with one template's number, size, tolerance, place and centre to make a TemplateInfo.
 * KnownTemplates lends out the whole table and FindKnownTemplate searches it by number.
 * CheckPackFolder expects a templates/<number>.bmp for each row, so adding a row also makes packs
 * without that picture count as incomplete.
 */
#include "screen/image/template_catalogue.h"

#include <algorithm>
#include <array>

namespace {

// What the templates of one element share.
struct Family {
    // Name and description point at string literals, which live as long as the program, so rows
    // can carry them on without owning them.
    const char* name;
    const char* description;
    // The mask applies to the whole family; a template needed in other phases has to have a Family
    // of its own.
    PhaseMask phases;
};

constexpr Family kHome{"home", "the home icon of the game page", kEveryScreen};
// Five templates, all at tolerance 35. Only 998 is Fixed, at the origin; 215 is Searched but still
// carries a centre, (-300, 400).
constexpr Family kFrame{"frame", "a slice of the game frame's orange edge", Phases({7, 20})};
constexpr Family kPanelAnchor{"panel-anchor", "the anchor of the blue centre panel", Phases({1})};
// Template 331 is Fixed at tolerance 25, while the other three are Searched at 50.
constexpr Family kDialogOk{"dialog-ok", "the OK button of a dialog", Phases({23})};
constexpr Family kTileAnchor{"tile-anchor", "the anchor of the tile board", Phases({2})};
constexpr Family kYesDialogAnchor{"yes-dialog-anchor", "the anchor of the Yes dialog",
                                  Phases({20})};
// Shares phase 4 with kContinue but has a tighter tolerance, 15 against 25 and 60 there.
constexpr Family kContinueAnchor{"continue-anchor", "the anchor of the Continue screen",
                                 Phases({4})};
// Thirteen templates, nine of them Fixed at the origin; 296, 325, 350 and 431 are Searched.
constexpr Family kMinigameAnchor{"minigame-anchor", "the anchor of a mini-game screen",
                                 kMiniGamePhases};
// Twelve slices of one size, 27 by 7; 307 alone is Fixed, at (7, 558).
constexpr Family kDialogTitle{"dialog-title", "a slice of a dialog's title", Phases({16})};
// Twelve templates at tolerance 60, with 175 alone Fixed. This is the anchor; the button itself is
// kMain, which is not tied to phase 5.
constexpr Family kMainAnchor{"main-anchor", "the anchor of a screen with a Main button",
                             Phases({5})};
// All eleven are Fixed at the same centre, (700, 33), so they differ only in number and picture.
constexpr Family kSceneTitle{"scene-title", "a slice of a scene's title", Phases({6})};
constexpr Family kFrameScreenAnchor{"frame-screen-anchor", "the anchor of the framed screen",
                                    Phases({7})};
// Its two templates have the size of those in kStrip, 8 by 14, but a tolerance of 15 instead of
// 25.
constexpr Family kBarAnchor{"bar-anchor", "an end of the light-blue item bar", Phases({8})};
constexpr Family kMarker{"marker", "the yellow marker square", kEveryScreen};
constexpr Family kTile{"tile", "a tile of the tile board", Phases({2})};
// Tolerance 5 is the lowest in the table apart from the 0 of kLoosePiece.
constexpr Family kTileBoardDone{"tile-board-done", "the tile board's finished mark", Phases({2})};
// Centres are relative to an origin and may be negative: the one here is (313, -118).
constexpr Family kOk{"ok", "the word OK on a button", kEveryScreen};
// Twelve pictures at tolerance 60, of which only 312 gives a centre. Number 1042 is the highest in
// the table, so code must not assume three digits.
constexpr Family kMain{"main", "the MAIN button", kEveryScreen};
constexpr Family kYes{"yes", "the YES button", kEveryScreen};
constexpr Family kStrip{"strip", "a light-blue strip", kEveryScreen};
// Its two rows stand far apart in the table and differ widely: 171 is 49 by 15 at tolerance 25,
// 176 is 29 by 11 at 60.
constexpr Family kContinue{"continue", "a CONTINUE button", Phases({4})};
// Uses the same phase mask as kMinigameAnchor, so a change to kMiniGamePhases moves both families.
constexpr Family kMark{"mark", "the mark of a mini-game screen", kMiniGamePhases};
constexpr Family kMenu{"menu", "the MENU button", kEveryScreen};
constexpr Family kLetterO{"letter-o", "a white letter O", kEveryScreen};
// The six emblem families each list phase 17 and one more phase, which is different for each; here
// that is 19.
constexpr Family kCircuitEmblem{"circuit-emblem", "the circuit game's emblem", Phases({17, 19})};
constexpr Family kColumnEmblem{"column-emblem", "the column game's emblem", Phases({17, 24})};
// Phase 22 is also the phase of kDragLevelMark and kLoosePiece.
constexpr Family kDragEmblem{"drag-emblem", "the drag game's emblem", Phases({17, 22})};
// Phase 14 is also the phase of kGridEmptyCells and kGridEmptyCell.
constexpr Family kGridEmblem{"grid-emblem", "the grid game's emblem", Phases({17, 14})};
constexpr Family kSwapEmblem{"swap-emblem", "the swap game's emblem", Phases({17, 21})};
constexpr Family kPuzzleEmblem{"puzzle-emblem", "the puzzle's emblem", Phases({17, 10})};
// One letter away from kGridEmptyCell, yet a separate family: this one covers 327, the board, and
// the other covers 328, a single cell.
constexpr Family kGridEmptyCells{"grid-empty-cells", "the grid game's empty-cell board",
                                 Phases({14})};
constexpr Family kPuzzleLevelMark{"puzzle-level-mark", "the puzzle's level mark", Phases({10})};
// Kept apart from kTile, with tolerance 35 where kTile has 25.
constexpr Family kTileLoose{"tile-loose", "a loose tile of the tile board", Phases({2})};
constexpr Family kGridEmptyCell{"grid-empty-cell", "an empty cell of the grid game", Phases({14})};
constexpr Family kDragLevelMark{"drag-level-mark", "the drag game's level mark", Phases({22})};
// Its one template, 396, has tolerance 0; under a comparison like Near in the pixel scans, that
// accepts only equal bytes.
constexpr Family kLoosePiece{
    "loose-piece", "the drag game's loose piece, turned as its search sees it", Phases({22})};

// A row that ends at its family, such as Row(997, 6, 25, 35, kFrame), is Searched with a default
// centre. Because centre comes after place, a row that gives a centre must spell out its place
// too, which is why 215 names Searched.
constexpr TemplateInfo Row(int number, int widthPx, int heightPx, int tolerance,
                           const Family& family, TemplatePlace place = TemplatePlace::Searched,
                           Point centre = {}) {
    // The values are matched to TemplateInfo by position, so this order must follow its
    // declaration. Number, width, height and tolerance are all ints, and a swap among them would
    // compile unnoticed.
    return {number,        widthPx, heightPx, tolerance, family.name, family.description,
            family.phases, place,   centre};
}

// Tolerances are the searches' own; the centres are where the game shows
// each element, relative to its origin.
constexpr std::array kKnownTemplates = std::to_array<TemplateInfo>({
    Row(988, 23, 23, 25, kHome),
    Row(998, 7, 23, 35, kFrame, TemplatePlace::Fixed, {0, 0}),
    Row(997, 6, 25, 35, kFrame),
    Row(996, 7, 25, 35, kFrame),
    Row(215, 6, 13, 35, kFrame, TemplatePlace::Searched, {-300, 400}),
    Row(216, 6, 13, 35, kFrame),
    Row(433, 23, 23, 25, kPanelAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(331, 19, 12, 25, kDialogOk, TemplatePlace::Fixed, {0, 0}),
    Row(332, 19, 10, 50, kDialogOk),
    Row(390, 25, 13, 50, kDialogOk),
    Row(173, 19, 12, 50, kDialogOk, TemplatePlace::Searched, {0, 100}),
    Row(157, 11, 11, 25, kTileAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(292, 19, 19, 25, kYesDialogAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(170, 23, 19, 15, kContinueAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(284, 11, 11, 25, kMinigameAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(296, 11, 11, 25, kMinigameAnchor),
    Row(306, 11, 11, 25, kMinigameAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(325, 13, 13, 25, kMinigameAnchor),
    Row(350, 13, 13, 25, kMinigameAnchor),
    Row(363, 13, 13, 25, kMinigameAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(375, 13, 13, 25, kMinigameAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(382, 13, 13, 25, kMinigameAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(400, 13, 13, 25, kMinigameAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(409, 13, 13, 25, kMinigameAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(413, 11, 11, 25, kMinigameAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(422, 13, 13, 25, kMinigameAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(431, 15, 15, 25, kMinigameAnchor),
    Row(307, 27, 7, 25, kDialogTitle, TemplatePlace::Fixed, {7, 558}),
    Row(308, 27, 7, 25, kDialogTitle),
    Row(309, 27, 7, 25, kDialogTitle),
    Row(310, 27, 7, 25, kDialogTitle),
    Row(311, 27, 7, 25, kDialogTitle),
    Row(322, 27, 7, 25, kDialogTitle),
    Row(341, 27, 7, 25, kDialogTitle),
    Row(359, 27, 7, 25, kDialogTitle),
    Row(370, 27, 7, 25, kDialogTitle),
    Row(399, 27, 7, 25, kDialogTitle),
    Row(427, 27, 7, 25, kDialogTitle),
    Row(437, 27, 7, 25, kDialogTitle),
    Row(175, 29, 11, 60, kMainAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(297, 29, 11, 60, kMainAnchor),
    Row(298, 29, 11, 60, kMainAnchor),
    Row(299, 29, 11, 60, kMainAnchor),
    Row(300, 29, 11, 60, kMainAnchor),
    Row(320, 29, 11, 60, kMainAnchor),
    Row(339, 27, 12, 60, kMainAnchor),
    Row(357, 29, 11, 60, kMainAnchor),
    Row(373, 26, 14, 60, kMainAnchor),
    Row(378, 25, 12, 60, kMainAnchor),
    Row(435, 26, 14, 60, kMainAnchor),
    Row(441, 24, 13, 60, kMainAnchor),
    Row(302, 27, 7, 50, kSceneTitle, TemplatePlace::Fixed, {700, 33}),
    Row(301, 27, 7, 50, kSceneTitle, TemplatePlace::Fixed, {700, 33}),
    Row(303, 27, 7, 50, kSceneTitle, TemplatePlace::Fixed, {700, 33}),
    Row(304, 27, 7, 50, kSceneTitle, TemplatePlace::Fixed, {700, 33}),
    Row(305, 27, 7, 50, kSceneTitle, TemplatePlace::Fixed, {700, 33}),
    Row(321, 27, 7, 50, kSceneTitle, TemplatePlace::Fixed, {700, 33}),
    Row(340, 27, 7, 50, kSceneTitle, TemplatePlace::Fixed, {700, 33}),
    Row(358, 27, 7, 50, kSceneTitle, TemplatePlace::Fixed, {700, 33}),
    Row(369, 27, 7, 50, kSceneTitle, TemplatePlace::Fixed, {700, 33}),
    Row(397, 27, 7, 50, kSceneTitle, TemplatePlace::Fixed, {700, 33}),
    Row(436, 27, 7, 50, kSceneTitle, TemplatePlace::Fixed, {700, 33}),
    Row(214, 11, 11, 25, kFrameScreenAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(218, 8, 14, 15, kBarAnchor, TemplatePlace::Fixed, {0, 0}),
    Row(217, 8, 14, 15, kBarAnchor),
    Row(434, 33, 28, 25, kMarker, TemplatePlace::Searched, {200, 163}),
    Row(293, 15, 12, 25, kTile, TemplatePlace::Searched, {38, 108}),
    Row(432, 24, 20, 5, kTileBoardDone, TemplatePlace::Fixed, {441, 34}),
    Row(273, 29, 17, 50, kOk, TemplatePlace::Searched, {313, -118}),
    Row(279, 36, 7, 60, kMain),
    Row(312, 36, 7, 60, kMain, TemplatePlace::Searched, {0, 60}),
    Row(313, 36, 7, 60, kMain),
    Row(314, 36, 7, 60, kMain),
    Row(315, 36, 7, 60, kMain),
    Row(323, 36, 7, 60, kMain),
    Row(342, 34, 11, 60, kMain),
    Row(360, 36, 7, 60, kMain),
    Row(1042, 35, 11, 60, kMain),
    Row(380, 32, 12, 60, kMain),
    Row(438, 33, 14, 60, kMain),
    Row(442, 33, 10, 60, kMain),
    Row(281, 30, 11, 60, kYes, TemplatePlace::Searched, {-300, 120}),
    Row(316, 30, 11, 60, kYes),
    Row(317, 30, 11, 60, kYes),
    Row(318, 30, 11, 60, kYes),
    Row(319, 30, 11, 60, kYes),
    Row(324, 30, 11, 60, kYes),
    Row(343, 22, 12, 60, kYes),
    Row(361, 30, 11, 60, kYes),
    Row(372, 24, 12, 60, kYes),
    Row(379, 27, 13, 60, kYes),
    Row(398, 27, 12, 60, kYes),
    Row(440, 23, 14, 60, kYes),
    Row(219, 8, 14, 25, kStrip, TemplatePlace::Searched, {-200, 300}),
    Row(220, 8, 14, 25, kStrip),
    Row(171, 49, 15, 25, kContinue, TemplatePlace::Searched, {60, 0}),
    Row(285, 10, 11, 25, kMark, TemplatePlace::Searched, {711, -2}),
    Row(338, 13, 12, 25, kMark),
    Row(352, 11, 11, 25, kMark),
    Row(365, 12, 12, 25, kMark),
    Row(385, 12, 10, 25, kMark),
    Row(401, 11, 13, 25, kMark),
    Row(407, 11, 7, 25, kMark),
    Row(415, 11, 18, 25, kMark),
    Row(425, 11, 11, 25, kMark),
    Row(237, 27, 6, 50, kMenu, TemplatePlace::Searched, {682, -560}),
    Row(344, 30, 9, 50, kMenu),
    Row(345, 30, 10, 50, kMenu),
    Row(346, 31, 9, 50, kMenu),
    Row(347, 31, 9, 50, kMenu),
    Row(348, 29, 9, 50, kMenu),
    Row(349, 30, 9, 50, kMenu),
    Row(362, 35, 10, 50, kMenu),
    Row(374, 30, 10, 50, kMenu),
    Row(381, 35, 10, 50, kMenu),
    Row(439, 29, 10, 50, kMenu),
    Row(265, 11, 12, 25, kLetterO, TemplatePlace::Searched, {162, -542}),
    Row(287, 17, 17, 25, kCircuitEmblem),
    Row(326, 24, 20, 25, kCircuitEmblem),
    Row(351, 19, 19, 25, kCircuitEmblem),
    Row(364, 22, 15, 25, kCircuitEmblem),
    Row(376, 21, 16, 25, kCircuitEmblem),
    Row(383, 20, 17, 25, kCircuitEmblem),
    Row(391, 23, 14, 25, kCircuitEmblem),
    Row(403, 30, 19, 25, kCircuitEmblem),
    Row(408, 28, 18, 25, kCircuitEmblem),
    Row(411, 26, 20, 25, kCircuitEmblem),
    Row(418, 32, 17, 25, kCircuitEmblem),
    Row(423, 25, 25, 25, kCircuitEmblem),
    Row(333, 21, 28, 25, kColumnEmblem),
    Row(355, 30, 30, 25, kColumnEmblem),
    Row(367, 27, 24, 25, kColumnEmblem),
    Row(386, 28, 23, 25, kColumnEmblem),
    Row(405, 34, 26, 25, kColumnEmblem),
    Row(417, 32, 28, 25, kColumnEmblem),
    Row(330, 22, 21, 25, kDragEmblem),
    Row(356, 36, 24, 25, kDragEmblem),
    Row(368, 26, 20, 25, kDragEmblem),
    Row(377, 25, 21, 25, kDragEmblem),
    Row(384, 24, 22, 25, kDragEmblem),
    Row(389, 27, 19, 25, kDragEmblem),
    Row(402, 23, 23, 25, kDragEmblem),
    Row(414, 28, 18, 25, kDragEmblem),
    Row(421, 26, 22, 25, kDragEmblem),
    Row(424, 17, 17, 25, kDragEmblem),
    Row(286, 21, 21, 25, kGridEmblem),
    Row(329, 21, 17, 25, kSwapEmblem),
    Row(353, 19, 19, 25, kSwapEmblem),
    Row(366, 30, 26, 25, kSwapEmblem),
    Row(387, 28, 28, 25, kSwapEmblem),
    Row(395, 32, 24, 25, kSwapEmblem),
    Row(404, 34, 40, 25, kSwapEmblem),
    Row(406, 36, 38, 25, kSwapEmblem),
    Row(412, 32, 42, 25, kSwapEmblem),
    Row(416, 30, 44, 25, kSwapEmblem),
    Row(426, 18, 18, 25, kSwapEmblem),
    Row(288, 19, 17, 25, kPuzzleEmblem),
    Row(327, 20, 16, 10, kGridEmptyCells),
    Row(420, 15, 15, 10, kPuzzleLevelMark),
    Row(294, 18, 22, 35, kTileLoose),
    Row(176, 29, 11, 60, kContinue),
    Row(328, 13, 13, 10, kGridEmptyCell),
    Row(419, 13, 13, 10, kDragLevelMark),
    Row(396, 36, 48, 0, kLoosePiece),
});

} // namespace

// The span refers to the constant table itself, so it stays valid for the whole run and copies
// nothing. Rows come in table order, not by number: 988, 998, 997 and so on, and CheckPackFolder
// lists missing templates in that order.
std::span<const TemplateInfo> KnownTemplates() {
    return kKnownTemplates;
}

const TemplateInfo* FindKnownTemplate(int number) {
    // The rows are not sorted by number, which rules out a binary search. The scan stops at the
    // first match, so a second row with the same number would never be returned.
    const auto* it =
        std::find_if(kKnownTemplates.begin(), kKnownTemplates.end(),
                     [number](const TemplateInfo& info) { return info.number == number; });
    // An unknown number, such as 1, gives null, which the caller has to test for. Any other result
    // points into the table and must not be freed.
    return it == kKnownTemplates.end() ? nullptr : &*it;
}
