// The swap game: a panel of sample tiles beside a board. The level's layout
// is told by the panel's colour and shape or by the level's title; then the
// board is searched for small patches cut from each sample in turn, and the
// first sample that shows up on the board gives the tiles to move.

#include <cstdlib>
#include <vector>

#include "recognition/minigames/board_games.h"
#include "recognition/minigames/title_catalogue.h"
#include "screen/game_screen.h"
#include "screen/image/bitmap_ops.h"
#include "screen/image/matching.h"
#include "state/game_phase.h"

namespace {

// Panel colours with the tolerance and the count that must be passed, in
// the order tried.
struct PanelColourTest {
    Colour colour;
    int tolerance;
    int moreThan;
};
const PanelColourTest kPanelColours[] = {
    {0x9C8763, 75, 60000},
    {0x314F1D, 25, 40000},
    {0xA9D2E2, 25, 40000},
    {0x2986AF, 75, 60000},
};
constexpr Colour kBrownPanel = 0x9C8763;
constexpr Colour kGreenPanel = 0x314F1D;
constexpr Colour kPalePanel = 0xA9D2E2;
constexpr Colour kBluePanel = 0x2986AF;

// The default panel is short or deep when this column strip is not all red.
constexpr Rect kShortPanelStrip{43, -218, 71, -129};
constexpr Rect kDeepPanelStrip{43, -181, 71, -92};
constexpr int kPanelStripTolerance = 75;
constexpr int kVariantWithTallTitle = 2;
constexpr int kVariantWithoutDeepPanel = 12;
constexpr int kVariantWithExtraLevels = 13;
constexpr int kVariantThree = 3;

constexpr Point kTitleStep{40, 40};
constexpr Point kPanelStep{39, 42};
// The green panel's samples are sought with this tolerance, not the patch's.
constexpr int kGreenPanelSearchTolerance = 1;

// A title layout: rows x columns, pitches, first sample point, board, and
// the tile step when it is not the title layouts' usual one.
struct TitleLayout {
    int fingerprint;
    int rows;
    int columns;
    int rowPitch;
    int columnPitch;
    Point first;
    Rect board;
    Point step;
};
const TitleLayout kTitleLayouts[] = {
    {9, 4, 6, 58, 30, {13, -452}, {263, -437, 720, -58}, kTitleStep},
    {10, 6, 7, 50, 30, {13, -459}, {263, -437, 720, -58}, kTitleStep},
    {11, 8, 7, 45, 30, {13, -464}, {263, -437, 721, -58}, kTitleStep},
    {12, 4, 7, 58, 30, {13, -405}, {310, -429, 669, -66}, kTitleStep},
    {13, 6, 7, 50, 30, {13, -412}, {300, -429, 679, -62}, kTitleStep},
    {14, 8, 7, 45, 30, {13, -417}, {300, -429, 679, -62}, kTitleStep},
    {15, 4, 7, 52, 23, {45, -424}, {342, -424, 674, -78}, kTitleStep},
    {16, 7, 8, 47, 23, {45, -430}, {300, -454, 720, -47}, kPanelStep},
    {17, 6, 7, 52, 23, {45, -425}, {329, -441, 685, -61}, kPanelStep},
};

// The two extra levels of scene variant 13 change the layout in force.
struct ExtraTitleLayout {
    int fingerprint;
    int rows;
    int columns;
    int rowPitchChange;
    int columnPitchChange;
    Point firstChange;
    int patchTolerance; // 0: as in force
    int darkTolerance;
};
constexpr Rect kExtraBoard{288, -403, 694, -88};
const ExtraTitleLayout kExtraTitleLayouts[] = {
    {18, 4, 7, -4, 2, {-20, 28}, 3, 157},
    {19, 6, 7, -12, 2, {-20, 23}, 0, 135},
};

// The red panel cut short.
constexpr SwapLayout kShortPanel{kDefaultSwapPanel,
                                 6,
                                 6,
                                 54,
                                 27,
                                 {28, -440},
                                 {325, -454, 663, -72},
                                 kPanelStep,
                                 5,
                                 SwapDistanceRule::PanelColour,
                                 50};

// Sample patches: 3 x 3 squares around points beside the sample point, and
// in scene variant 13 two 3 x 1 strips below it.
std::vector<Rect> PatchesFor(int variant) {
    auto square = [](int dx, int dy) { return Rect{dx - 1, dy - 1, dx + 1, dy + 1}; };
    if (variant == kVariantThree) {
        return {square(0, 0), square(0, -2), square(1, 1), square(7, -8), square(3, -8)};
    }
    if (variant == kVariantWithExtraLevels) {
        return {square(0, 0),   square(0, 2),   square(-4, 2),
                square(-2, -8), {-7, 4, -5, 4}, {1, 4, 3, 4}};
    }
    return {square(0, 0), square(-2, -6), square(3, 0), square(3, -3), square(3, 2)};
}
// The patch whose place is shown on the window while its cell is searched.
constexpr std::size_t kShownPatch = 3;

// The squares the distance of a row is measured in, around each sample point.
constexpr Rect kDarkSquare{-6, -14, 6, 14};
constexpr Rect kPanelSquare{-5, -5, 5, 5};
constexpr int kPanelSquarePixels = 121;
constexpr int kPanelSquareTolerance = 100;

Rect Offset(const Rect& r, int x, int y) {
    return {x + r.x1, y + r.y1, x + r.x2, y + r.y2};
}

bool Within(int count, int target, int slack) {
    return std::abs(count - target) <= slack;
}

Colour PanelColourOf(GameScreen& game) {
    const Rect area = Offset(kSwapPanelArea, game.originX, game.originY);
    for (const PanelColourTest& test : kPanelColours) {
        if (game.CountColour(game.gameWindow, test.colour, area, test.tolerance) > test.moreThan) {
            return test.colour;
        }
    }
    return kDefaultSwapPanel;
}

// True when every pixel of rect (relative to the origin) is within tolerance
// of colour.
bool AllOf(GameScreen& game, Colour colour, const Rect& rect, int tolerance) {
    const Rect r = Offset(rect, game.originX, game.originY);
    const long long pixels = static_cast<long long>(r.width()) * r.height();
    return game.CountColour(game.gameWindow, colour, r, tolerance) == pixels;
}

bool RedStripBroken(GameScreen& game, const Rect& strip) {
    return !AllOf(game, kDefaultSwapPanel, strip, kPanelStripTolerance);
}

// The layout a panel colour stands for, when no title named one.
SwapLayout PanelLayout(GameScreen& game, Colour panel, bool shortPanel) {
    SwapLayout l;
    l.panel = panel;
    const int x = game.originX;
    const int y = game.originY;
    auto count = [&](Colour colour, const Rect& rect, int tolerance) {
        return game.CountColour(game.gameWindow, colour, Offset(rect, x, y), tolerance);
    };
    auto set = [&l](int rows, int columns, int rowPitch, int columnPitch, Point first) {
        l.rows = rows;
        l.columns = columns;
        l.rowPitch = rowPitch;
        l.columnPitch = columnPitch;
        l.firstSample = first;
    };
    switch (panel) {
    case kBrownPanel:
        if (AllOf(game, 0xAD9972, {35, -223, 74, -106}, 50)) {
            set(4, 6, 62, 27, {33, -427});
        } else if (AllOf(game, 0xAD9972, {20, -130, 44, -73}, 50)) {
            set(6, 7, 52, 27, {28, -437});
        } else {
            set(8, 7, 47, 27, {28, -439});
        }
        break;
    case kGreenPanel:
        if (AllOf(game, kGreenPanel, {20, 20, 44, 77}, 50)) {
            set(4, 6, 35, 27, {26, -403});
        } else if (AllOf(game, kGreenPanel, {20, -205, 44, -148}, 50)) {
            set(6, 7, 35, 27, {26, -403});
        } else {
            set(8, 7, 35, 27, {26, -403});
        }
        l.board = {315, -449, 663, -62};
        l.patchTolerance = kGreenPanelSearchTolerance;
        break;
    case kPalePanel:
        if (Within(count(kPalePanel, {1, -203, 216, -73}, 60), 28296, 1000)) {
            set(4, 6, 58, 30, {13, -403});
        } else if (Within(count(kPalePanel, {1, -138, 220, -66}, 60), 16060, 1000)) {
            set(6, 7, 50, 30, {13, -411});
        } else {
            set(8, 7, 45, 30, {13, -416});
        }
        l.board = {325, -439, 663, -62};
        break;
    case kBluePanel:
        if (Within(count(kBluePanel, {1, -203, 216, -73}, 75), 26000, 1000)) {
            set(4, 6, 58, 30, {33, -432});
        } else if (Within(count(kBluePanel, {1, -163, 216, -73}, 75), 17658, 1000)) {
            set(6, 6, 50, 30, {33, -440});
        } else {
            set(8, 6, 45, 30, {33, -445});
        }
        break;
    default:
        if (shortPanel) {
            l = kShortPanel;
        }
        break;
    }
    return l;
}

// SwapDistance of sample row i.
int RowDistance(GameScreen& game, const SwapLayout& l, int row) {
    const int x = game.originX + l.firstSample.x;
    const int y = game.originY + l.firstSample.y + row * l.rowPitch;
    if (l.distance == SwapDistanceRule::DarkPixels) {
        for (int j = l.columns - 1; j >= 0; --j) {
            const Rect r = Offset(kDarkSquare, x + j * l.columnPitch, y);
            if (game.CountColour(game.gameWindow, 0x000000, r, l.darkTolerance) >= 1) {
                return j + 1;
            }
        }
        return 0;
    }
    int distance = 0;
    for (int j = 0; j < l.columns; ++j) {
        const Rect r = Offset(kPanelSquare, x + j * l.columnPitch, y);
        if (game.CountColour(game.gameWindow, l.panel, r, kPanelSquareTolerance) !=
            kPanelSquarePixels) {
            ++distance;
        }
    }
    return distance;
}

} // namespace

SwapLayout SettleSwapLayout(GameScreen& game, TitleCatalogue& titles) {
    Context& ctx = game.context();
    const Colour panel = PanelColourOf(game);
    const bool red = panel == kDefaultSwapPanel;
    const bool shortPanel = red && RedStripBroken(game, kShortPanelStrip);
    if (ctx.SceneVariant != kVariantWithTallTitle && ctx.SceneVariant != kVariantWithoutDeepPanel &&
        red && RedStripBroken(game, kDeepPanelStrip)) {
        SwapLayout deep;
        deep.rows = 8;
        deep.columns = 7;
        deep.rowPitch = 42;
        deep.firstSample = {28, -452};
        return deep;
    }

    titles.Use(ctx.Templates.folder());
    const std::string title = TitleFingerprint(game, true);
    SwapLayout l;
    l.panel = panel;
    bool titled = false;
    for (const TitleLayout& t : kTitleLayouts) {
        if (titles.Matches(title, t.fingerprint)) {
            l.rows = t.rows;
            l.columns = t.columns;
            l.rowPitch = t.rowPitch;
            l.columnPitch = t.columnPitch;
            l.firstSample = t.first;
            l.board = t.board;
            l.step = t.step;
            titled = true;
            break;
        }
    }
    if (ctx.SceneVariant == kVariantWithExtraLevels) {
        for (const ExtraTitleLayout& t : kExtraTitleLayouts) {
            if (!titles.Matches(title, t.fingerprint)) {
                continue;
            }
            l.rows = t.rows;
            l.columns = t.columns;
            l.rowPitch += t.rowPitchChange;
            l.columnPitch += t.columnPitchChange;
            l.firstSample = {l.firstSample.x + t.firstChange.x, l.firstSample.y + t.firstChange.y};
            l.board = kExtraBoard;
            l.step = kPanelStep;
            if (t.patchTolerance != 0) {
                l.patchTolerance = t.patchTolerance;
            }
            l.darkTolerance = t.darkTolerance;
            titled = true;
        }
    }
    if (titled) {
        l.distance = SwapDistanceRule::DarkPixels;
        return l;
    }
    return PanelLayout(game, panel, shortPanel);
}

void ReadSwapGame(GameScreen& game, TitleCatalogue& titles) {
    Context& ctx = game.context();
    ctx.SwapTiles.clear();
    if (ctx.GamePhase != kPhaseSwap) {
        return;
    }
    const int x = game.originX;
    const int y = game.originY;
    const SwapLayout l = SettleSwapLayout(game, titles);
    const Rect board = Offset(l.board, x, y);
    ctx.SwapStep = l.step;
    ctx.SwapBounds = board;
    game.CaptureFocus(board.x1, board.y1, board.x2, board.y2);

    const std::vector<Rect> patchRects = PatchesFor(ctx.SceneVariant);
    for (int i = 0; i < l.rows; ++i) {
        for (int j = 0; j < l.columns; ++j) {
            const int px = x + l.firstSample.x + j * l.columnPitch;
            const int py = y + l.firstSample.y + i * l.rowPitch;
            game.DrawFrameOnWindow(game.gameWindow, Offset(patchRects[kShownPatch], px, py));
            std::vector<Image> patches;
            for (const Rect& r : patchRects) {
                patches.push_back(game.CaptureRegion(game.gameWindow, Offset(r, px, py)));
            }
            ctx.SwapTiles.clear();
            // One copy of the board per sample; each match is marked in it so
            // the next search moves on.
            Image b = game.CaptureRegion(game.gameWindow, board);
            ctx.MatchTolerance = l.patchTolerance;
            for (;;) {
                std::optional<Point> found;
                for (const Image& patch : patches) {
                    found = FindTemplate(b, patch, ctx.MatchTolerance);
                    if (found) {
                        break;
                    }
                }
                if (!found) {
                    break;
                }
                DrawFrameInBitmap(b, {found->x - 1, found->y - 1, found->x + 1, found->y + 1});
                ctx.SwapTiles.push_back({board.x1 + found->x, board.y1 + found->y});
                if (static_cast<int>(ctx.SwapTiles.size()) > kMaxSwapTiles) {
                    ctx.SwapTiles.clear();
                    break;
                }
            }
            ctx.MatchTolerance = 0;
            if (!ctx.SwapTiles.empty()) {
                ctx.SwapDistance = RowDistance(game, l, i);
                return;
            }
        }
    }
}
