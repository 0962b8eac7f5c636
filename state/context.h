#pragma once
// The process-wide state of the program in one object. The main dialog owns
// it and hands it to GameScreen, Engine and the executor. Field names, types
// and initial values are the system's; only PlanRunning, ClickedPoints and
// Questions are shared with worker threads.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_id.h"
#include "screen/image/image.h"
#include "screen/image/template_pack.h"
#include "state/records.h"
#include "state/signature.h"
#include "util/geometry.h"
#include "util/guarded.h"

constexpr int kTargetSlots = 60;
// The column game has at most six cells.
constexpr int kColumnCells = 6;
constexpr std::uint32_t kNoCellHash = 0xFFFFFFFFu;

struct Context {
    Context();

    // The numbered template bitmaps, loaded once per run from the pack folder
    // beside the executable unless a caller points it elsewhere.
    TemplatePack Templates;

    // --- game window and locate step
    int GamePhase = 0;
    int SceneVariant = 0;
    int MatchTolerance = 0;
    Image WindowCapture;
    WindowId OwnDialogWindow = kNoWindow;
    WindowId ConfirmedGameWindow = kNoWindow;
    WindowId LastGameWindow = kNoWindow;
    bool GameLocated = false;
    bool ZoomResetPending = false;
    bool AnchorInLeftThird = false;
    Point AnchorPoint{0, 0};
    int SearchSector = 0;
    bool HomeIconFound = false;
    Point HomeIconPoint{0, 0};
    std::uint32_t WindowAcquiredTick = 0;
    bool WindowAcquiredTickSet = false;
    Rect CurrentWindowRect{};
    Rect PreviousWindowRect{};
    Point SceneOrigin{0, 0};
    std::uint32_t LastActionTick = 0;

    // --- play state
    bool AutoPlayOn = false;
    bool PlayHintMode = false;
    bool ForceReplan = false;

    // --- settings
    int PlaySpeed = 2;
    bool AlwaysHint = true;
    bool MinimizeToTray = false;
    bool AlwaysOnTop = true;
    bool AlwaysPlayAgain = true;
    int PlayTime = 6;
    bool PlaySoundOnStart = false;
    std::string SoundFile;
    // Our addition: the hint's ring also drawn over the game itself.
    bool HintOverlay = false;
    // Our addition: the key combination that stops play ("none" for none).
    std::string StopKey;
    // Our addition: the player's own finds are learned as question records.
    bool LearnFromPlay = false;

    // --- scan results
    bool CentrePanelSeen = false;
    bool ListBarTinted = false;
    Rect SceneSearchRect{};
    int SceneClickCount = 0;
    std::vector<Point> SceneClickHistory;
    std::vector<std::string> ObjectNames;
    std::array<Image, kSignatureLength> ProbeSnapshots;
    Rect FocusRect{};
    Image FocusSnapshot;
    Image CursorSnapshot;
    bool CursorZoomActive = false;
    std::string CurrentScene = "unknown";
    bool SceneResolved = false;
    // The last scan's answer, repeated while the user holds the primary button.
    std::string StoredSignature = BlankSignature;
    bool MenuLatch = false;
    int MenuIdleCount = 0;

    // --- mini-game state
    std::vector<Point> TileTargets;
    std::vector<Point> ContinueTargets;
    std::vector<Point> PairPoints;
    std::vector<Point> GridCells;
    std::vector<Point> ClickPoints;
    std::vector<Point> CellPair;
    // Column game: the two accepted RegionHash values of each of the six
    // cells, kNoCellHash for none. Only relearning changes it, and what is
    // learnt stays for the whole run.
    std::array<std::array<std::uint32_t, kColumnCells>, 2> CellHashTable{
        {{0xCBF99129u, kNoCellHash, kNoCellHash, kNoCellHash, kNoCellHash, kNoCellHash},
         {0x53AF13B9u, kNoCellHash, kNoCellHash, kNoCellHash, kNoCellHash, kNoCellHash}}};
    std::vector<Point> DropTargets;
    std::vector<Point> DragSources;
    std::vector<Point> SwapTiles;
    // Tile steps of a swap move plus one; set together with a non-empty SwapTiles.
    int SwapDistance = 0;
    Point SwapStep{39, 42};
    Rect SwapBounds{}; // the swap board; moves stay strictly inside it
    std::vector<curcuit> CircuitTiles;
    // The circuit board's start and end tiles and its two stub colours, set by
    // the mini-game classifier together with phase 19.
    int CircuitStart = 36;
    int CircuitEnd = 8;
    Colour CircuitColour1 = 0;
    int CircuitTolerance1 = 0;
    Colour CircuitColour2 = 0;
    int CircuitTolerance2 = 0;
    int PuzzlePicture = -1;
    int PuzzlePieceCount = 28;
    // The fixed pair proposed last; it advances on every scan that finds a
    // fixed pair list and carries over between games.
    int FixedPairIndex = -1;
    // Set after a move in the swap, drag and column games: the column game
    // takes the next cell picture it does not know as a new accepted one.
    bool RelearnCellHash = false;
    Point PieceAnchor{-1, -1};
    Point PieceTarget{-1, -1};
    // The next piece the puzzle-pieces matcher examines; it carries over
    // between scans and wraps to 0 after the last piece.
    int PieceIndexA = 0;
    bool PiecesExhausted = false;
    std::vector<curcuit> CircuitSolution;

    // --- decisions and actions
    std::array<Point, kTargetSlots> TargetPoints;
    Point& FirstTarget() { return TargetPoints[0]; }
    Point& SecondTarget() { return TargetPoints[1]; }
    std::atomic<bool> PlanRunning{false};
    bool StuckInScene = false;
    bool SceneClicked = false;
    Guarded<std::vector<Point>> ClickedPoints;
    bool FallbackActive = false;
    int FallbackIndex = 0;
    Point PopboxPoint{-1, -1};

    // --- data
    Guarded<std::vector<qna>> Questions;
};
