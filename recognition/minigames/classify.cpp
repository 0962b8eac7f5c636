// Which mini-game is showing: each game draws an emblem of its own in a
// fixed place, and the first emblem found in the chain decides.

#include "recognition/minigames/minigames.h"
#include "screen/game_screen.h"
#include "state/game_phase.h"

namespace {

// Held in the shared MatchTolerance for the whole chain, so every emblem is sought with the same
// slack.
constexpr int kClassifyTolerance = 25;
// Rows only the skin of this scene variant has.
constexpr int kVariantWithExtraRows = 13;

// Flattens the groups into one row per template, keeping group order and, within a group, template
// order. The group {364, 376, 383, 391} thus becomes four consecutive rows with the same rectangle
// and phase. The order must survive because ClassifyMiniGame stops at the first row found.
std::vector<MiniGameRow> BuildRows() {
    struct Group {
        std::vector<int> templates; // tried one after the other in the same rectangle
        Rect rect;
        int phase;
        bool variant13Only;
    };
    // Rectangles are left, top, right, bottom relative to the origin; a negative y lies above it.
    const Group groups[] = {
        {{287}, {638, -111, 660, -89}, kPhaseCircuit, false},
        {{326}, {25, -434, 80, -390}, kPhaseCircuit, false},
        {{351}, {29, -124, 55, -98}, kPhaseCircuit, false},
        {{364, 376, 383, 391}, {35, -238, 64, -216}, kPhaseCircuit, false},
        {{403, 408, 411, 418}, {260, -483, 310, -457}, kPhaseCircuit, false},
        {{423}, {30, -287, 70, -247}, kPhaseCircuit, true},
        {{333}, {92, -302, 126, -259}, kPhaseColumn, false},
        {{355}, {25, -309, 89, -242}, kPhaseColumn, false},
        {{367}, {7, -169, 55, -124}, kPhaseColumn, false},
        {{386}, {32, -169, 80, -124}, kPhaseColumn, false},
        {{405, 417}, {52, -119, 150, -44}, kPhaseColumn, false},
        {{330}, {60, -136, 97, -102}, kPhaseDrag, false},
        {{356}, {554, -457, 640, -406}, kPhaseDrag, false},
        {{368, 377, 384, 389, 402, 414, 421}, {63, -145, 108, -108}, kPhaseDrag, false},
        {{424}, {91, -97, 119, -69}, kPhaseDrag, true},
        {{286}, {669, -67, 701, -35}, kPhaseGrid, false},
        {{329}, {587, -491, 619, -463}, kPhaseSwap, false},
        {{353}, {232, -64, 262, -34}, kPhaseSwap, false},
        {{366, 387, 395}, {187, -79, 253, -22}, kPhaseSwap, false},
        {{404, 406, 412, 416}, {219, -501, 292, -392}, kPhaseSwap, false},
        {{426}, {232, -267, 260, -239}, kPhaseSwap, false},
        {{288}, {672, -21, 700, 7}, kPhasePuzzle, false},
    };
    std::vector<MiniGameRow> rows;
    for (const Group& group : groups) {
        for (const int number : group.templates) {
            rows.push_back({number, group.rect, group.phase, group.variant13Only});
        }
    }
    return rows;
}

} // namespace

const std::vector<MiniGameRow>& MiniGameRows() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<MiniGameRow> rows = BuildRows();
    return rows;
}

// Each circuit emblem in BuildRows needs an entry here under the same number. Without one the
// phase would still change to circuit, but the colours, tolerances, start and end would be left
// from an earlier emblem.
const std::vector<CircuitParameters>& CircuitParameterTable() {
    static const std::vector<CircuitParameters> table = {
        {287, 0x959595, 2, 0x6659D1, 10, 36, 8},  {326, 0x485677, 2, 0x5C88C1, 10, 0, 44},
        {351, 0x6D7072, 5, 0xE7EBC2, 3, 0, 44},   {364, 0x444874, 10, 0x1D9342, 15, 0, 44},
        {376, 0x484D4F, 2, 0xBFD6D5, 15, 0, 44},  {383, 0x33467A, 10, 0x43B65E, 10, 0, 44},
        {391, 0x11181A, 10, 0x52D8FF, 10, 0, 44}, {403, 0xA8CCEE, 2, 0xA8CCEE, 2, 0, 44},
        {408, 0x23B6C5, 5, 0xBEBBB1, 5, 0, 44},   {411, 0xFFFFFE, 25, 0xFFFFFE, 25, 0, 44},
        {418, 0xD0D3D5, 7, 0x192047, 10, 0, 44},  {423, 0x1E4178, 2, 0x45CA71, 25, 0, 44},
    };
    return table;
}

void ClassifyMiniGame(GameScreen& game) {
    Context& ctx = game.context();
    const int x = game.originX;
    const int y = game.originY;
    ctx.MatchTolerance = kClassifyTolerance;
    for (const MiniGameRow& row : MiniGameRows()) {
        // Skipped before the search, so templates 423 and 424 cost nothing and cannot decide the
        // phase outside variant 13.
        if (row.variant13Only && ctx.SceneVariant != kVariantWithExtraRows) {
            continue;
        }
        // With the origin at (100, 600), the row of template 287 is searched in (738, 489)-(760,
        // 511).
        const Rect rect{x + row.rect.x1, y + row.rect.y1, x + row.rect.x2, y + row.rect.y2};
        if (!game.FindTemplateInRegion(game.gameWindow, row.templateNumber, rect)) {
            continue;
        }
        ctx.GamePhase = row.phase;
        // Emblems of the other games match no entry, so the circuit fields keep their values.
        // Emblem 351 sets colour 1 to 0x6D7072 within 5 and colour 2 to 0xE7EBC2 within 3.
        for (const CircuitParameters& p : CircuitParameterTable()) {
            if (p.templateNumber == row.templateNumber) {
                ctx.CircuitColour1 = p.colour1;
                ctx.CircuitTolerance1 = p.tolerance1;
                ctx.CircuitColour2 = p.colour2;
                ctx.CircuitTolerance2 = p.tolerance2;
                ctx.CircuitStart = p.start;
                ctx.CircuitEnd = p.end;
            }
        }
        break;
    }
    // Reached both after a find and after a fruitless chain; a leftover 25 would loosen later
    // searches that rely on the shared tolerance.
    ctx.MatchTolerance = 0;
}
