// The swap game: a panel of sample tiles beside a board. The level's layout
// is told by the panel's colour and shape or by the level's title; then the
// board is searched for small patches cut from each sample in turn, and the
// first sample that shows up on the board gives the tiles to move.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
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
constexpr Colour kBrownPanel = 0x9C8763;
constexpr Colour kGreenPanel = 0x314F1D;
constexpr Colour kPalePanel = 0xA9D2E2;
constexpr Colour kBluePanel = 0x2986AF;
const PanelColourTest kPanelColours[] = {
    {kBrownPanel, 75, 60000},
    {kGreenPanel, 25, 40000},
    {kPalePanel, 25, 40000},
    {kBluePanel, 75, 60000},
};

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

// True when more than moreThan pixels of area are within tolerance of
// colour. Counted band by band, stopping once the answer is certain: the
// panel is mostly one colour, so three of the four tests settle early.
bool CountExceeds(GameScreen& game, Colour colour, const Rect& area, int tolerance, int moreThan) {
    constexpr int kBandRows = 32;
    long long count = 0;
    long long left = static_cast<long long>(area.width()) * area.height();
    for (int top = area.y1; top <= area.y2; top += kBandRows) {
        const Rect band{area.x1, top, area.x2, std::min(area.y2, top + kBandRows - 1)};
        count += game.CountColour(game.gameWindow, colour, band, tolerance);
        left -= static_cast<long long>(band.width()) * band.height();
        if (count > moreThan || count + left <= moreThan) {
            break;
        }
    }
    return count > moreThan;
}

Colour PanelColourOf(GameScreen& game) {
    const Rect area = Offset(kSwapPanelArea, game.originX, game.originY);
    for (const PanelColourTest& test : kPanelColours) {
        if (CountExceeds(game, test.colour, area, test.tolerance, test.moreThan)) {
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

// One sample's patches searched in the board. Per patch it remembers how far
// into the board (row by row) no match is left, and which earlier places a
// mark has changed since and must be looked at again; the first match of a
// patch is then the first of those places that matches, or else the first
// match from where the last search stopped.
class PatchSearch {
  public:
    PatchSearch(const Image& capture, const Rect& board, const std::vector<Image>& patches,
                int tolerance)
        : capture_(capture), board_(board), patches_(patches), tolerance_(tolerance),
          tracks_(patches.size()) {}

    // The centre, relative to the board, of the first patch found.
    std::optional<Point> Next() {
        for (std::size_t k = 0; k < patches_.size(); ++k) {
            if (const auto topLeft = FindFrom(k)) {
                const Image& patch = patches_[k];
                return Point{topLeft->x + patch.width() / 2, topLeft->y + patch.height() / 2};
            }
        }
        return std::nullopt;
    }

    // Marks a ring around centre in the board's own copy.
    void Mark(Point centre) {
        if (!copied_) {
            marked_ = CropBitmap(capture_, board_);
            copied_ = true;
        }
        DrawFrameInBitmap(marked_, {centre.x - 1, centre.y - 1, centre.x + 1, centre.y + 1});
        for (std::size_t k = 0; k < patches_.size(); ++k) {
            const Image& patch = patches_[k];
            Track& track = tracks_[k];
            // Every place whose window overlaps the ring, before the resume point.
            for (int y = centre.y - patch.height(); y <= centre.y + 1; ++y) {
                for (int x = centre.x - patch.width(); x <= centre.x + 1; ++x) {
                    if (x >= 0 && y >= 0 && x <= LastLeft(patch) && y <= LastTop(patch) &&
                        Before({x, y}, track.resume)) {
                        track.dirty.insert({y, x});
                    }
                }
            }
        }
    }

  private:
    struct Track {
        Point resume{0, 0};                  // top-left places from here on are unsearched
        std::set<std::pair<int, int>> dirty; // (y, x) before resume, changed by a mark
    };

    static bool Before(Point a, Point b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }
    int LastLeft(const Image& patch) const { return board_.width() - patch.width(); }
    int LastTop(const Image& patch) const { return board_.height() - patch.height(); }

    // The first match of the patch within rect (board coordinates), as a top-left place.
    std::optional<Point> Search(const Image& patch, const Rect& rect) const {
        const Point shift = copied_ ? Point{0, 0} : Point{board_.x1, board_.y1};
        const Image& image = copied_ ? marked_ : capture_;
        const auto centre = FindTemplateInRect(
            image, patch,
            {rect.x1 + shift.x, rect.y1 + shift.y, rect.x2 + shift.x, rect.y2 + shift.y},
            tolerance_);
        if (!centre) {
            return std::nullopt;
        }
        return Point{centre->x - shift.x - patch.width() / 2,
                     centre->y - shift.y - patch.height() / 2};
    }

    std::optional<Point> FindFrom(std::size_t k) {
        const Image& patch = patches_[k];
        Track& track = tracks_[k];
        if (patch.empty() || LastLeft(patch) < 0 || LastTop(patch) < 0) {
            return std::nullopt;
        }
        const int w = patch.width();
        const int h = patch.height();
        // Changed places come before the resume point, so the first that
        // matches is the first match of all.
        for (auto it = track.dirty.begin(); it != track.dirty.end();) {
            const Point at{it->second, it->first};
            it = track.dirty.erase(it);
            if (Search(patch, {at.x, at.y, at.x + w - 1, at.y + h - 1})) {
                return at;
            }
        }
        const Point r = track.resume;
        std::optional<Point> found;
        if (r.y <= LastTop(patch)) {
            found = Search(patch, {r.x, r.y, board_.width() - 1, r.y + h - 1});
            if (!found && r.y + 1 <= LastTop(patch)) {
                found = Search(patch, {0, r.y + 1, board_.width() - 1, board_.height() - 1});
            }
        }
        if (!found) {
            track.resume = {0, LastTop(patch) + 1};
            return std::nullopt;
        }
        track.resume =
            found->x < LastLeft(patch) ? Point{found->x + 1, found->y} : Point{0, found->y + 1};
        return found;
    }

    const Image& capture_;
    Rect board_;
    const std::vector<Image>& patches_;
    int tolerance_;
    Image marked_;
    bool copied_ = false;
    std::vector<Track> tracks_;
};

} // namespace

std::vector<Point> FindSampleOnBoard(const Image& capture, const Rect& board,
                                     const std::vector<Image>& patches, int tolerance) {
    PatchSearch search(capture, board, patches, tolerance);
    std::vector<Point> found;
    while (const auto spot = search.Next()) {
        search.Mark(*spot);
        found.push_back({board.x1 + spot->x, board.y1 + spot->y});
        if (static_cast<int>(found.size()) > kMaxSwapTiles) {
            return {};
        }
    }
    return found;
}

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
    // Samples repeat along a row; patches that found nothing once find
    // nothing again on the same board.
    std::set<std::vector<std::uint8_t>> fruitless;
    for (int i = 0; i < l.rows; ++i) {
        for (int j = 0; j < l.columns; ++j) {
            const int px = x + l.firstSample.x + j * l.columnPitch;
            const int py = y + l.firstSample.y + i * l.rowPitch;
            game.DrawFrameOnWindow(game.gameWindow, Offset(patchRects[kShownPatch], px, py));
            std::vector<Image> patches;
            std::vector<std::uint8_t> key;
            for (const Rect& r : patchRects) {
                patches.push_back(game.CaptureRegion(game.gameWindow, Offset(r, px, py)));
                key.insert(key.end(), patches.back().data(),
                           patches.back().data() +
                               patches.back().height() * patches.back().stride());
            }
            if (fruitless.count(key)) {
                continue;
            }
            ctx.MatchTolerance = l.patchTolerance;
            ctx.SwapTiles =
                FindSampleOnBoard(ctx.WindowCapture, board, patches, ctx.MatchTolerance);
            ctx.MatchTolerance = 0;
            if (!ctx.SwapTiles.empty()) {
                ctx.SwapDistance = RowDistance(game, l, i);
                return;
            }
            fruitless.insert(std::move(key));
        }
    }
}
