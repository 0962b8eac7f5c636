// One screen scan: locate the game, run the probes of the screen's phase into
// a fresh signature, hand the phase's own work to its readers, and take the
// snapshots the status panel shows. The scan never clicks.

#include "recognition/scene_phase.h"
#include "screen/game_screen.h"
#include "state/game_phase.h"
#include "state/signature.h"

namespace {

// Snapshots of these positions are taken afresh whenever they are present;
// the others keep their first capture for the whole run.
constexpr int kRefreshedSnapshots[] = {15, 17, 21, 24};

constexpr int kTileBoardDoneTemplate = 432;
constexpr int kTileBoardDoneTolerance = 5;
constexpr int kMiniGameClassifyTolerance = 25;

void Run(const std::function<void()>& slot) {
    if (slot) {
        slot();
    }
}

} // namespace

std::string GameScreen::ScanScreen() {
    if (!questionsLoaded && !scanWithoutQuestions) {
        return BlankSignature;
    }
    if (!LocateGameArea()) {
        return BlankSignature;
    }
    if (ctx_.GamePhase != kPhaseScene) {
        ctx_.SceneClickCount = 0;
        ctx_.SceneClickHistory.clear();
    }
    // The user is clicking: report what was seen before and probe nothing.
    if (IsPrimaryButtonDown()) {
        return ctx_.StoredSignature;
    }
    std::string& sig = ctx_.StoredSignature;
    sig = BlankSignature;
    for (const int i : kRefreshedSnapshots) {
        ctx_.ProbeSnapshots[i] = Image();
    }
    if (input_.WasControlPressed()) {
        ctx_.CursorZoomActive = true;
        CaptureCursorArea();
    } else {
        ctx_.CursorZoomActive = false;
        ctx_.CursorSnapshot = Image();
    }

    const int x = originX;
    const int y = originY;
    const Rect menuInMiniGame{x + 642, y - 570, x + 723, y - 551};
    int& phase = ctx_.GamePhase;

    if (phase == kPhaseBluePanel) {
        ProbeRects[kPosMarker] = ProbeRects[kPosMarkerRect];
        sig[kPosMarker] = ProbeMarker();
    }
    if (phase == kPhaseOkDialog) {
        sig[kPosDialogOk] = ProbeDialogOk();
    }
    if (phase == kPhaseYesDialog) {
        sig[kPosConfirmButton] = ProbeConfirmButton();
        ProbeRects[kPosFrameEdgeRect] = {x - 581, y + 298, x - 146, y + 460};
        sig[kPosFrameEdge] = ProbeFrameEdgeFrom23();
        ProbeRects[kPosBlueStrip] = {x - 435, y + 255, x, y + 417};
        sig[kPosBlueStrip] = ProbeBlueStrip();
    }
    if (phase == kPhaseMainYesDialog) {
        ProbeRects[kPosMainButton] = {x - 92, y + 21, x + 82, y + 253};
        sig[kPosMainButton] = ProbeMainButton();
        sig[kPosConfirmButton] = ProbeConfirmButton();
        sig[kPosFrameEdge] = ProbeFrameEdgeFrom23();
    }
    if (phase == kPhaseMiniGame) {
        sig[kPosMiniGameMark] = ProbeMiniGameMark();
        if (sig[kPosMiniGameMark] == kFound) {
            phase = kPhaseMatchPieces;
        } else {
            ctx_.MatchTolerance = kMiniGameClassifyTolerance;
            Run(slots.ClassifyMiniGame);
            ctx_.MatchTolerance = 0;
        }
    }
    Run(slots.ReadColumnGame);
    Run(slots.ReadDragGame);
    Run(slots.ReadSwapGame);
    if (phase == kPhaseCircuit || phase == kPhaseMatchPieces) {
        ProbeRects[kPosMenuButton] = menuInMiniGame;
        sig[kPosMenuButton] = ProbeMenuButton();
    }
    Run(slots.ReadCircuitGame);
    Run(slots.ReadMatchPieces);
    if (phase == kPhaseGrid) {
        ProbeRects[kPosMenuButton] = menuInMiniGame;
        sig[kPosMenuButton] = ProbeMenuButton();
    }
    // Every reader runs on every scan: outside its phase it clears its lists.
    Run(slots.ReadGridGame);
    if (phase == kPhaseTileBoard) {
        ctx_.MatchTolerance = kTileBoardDoneTolerance;
        const bool boardDone = FindTemplateInRegion(gameWindow, kTileBoardDoneTemplate,
                                                    {x + 415, y + 12, x + 468, y + 57})
                                   .has_value();
        ctx_.MatchTolerance = 0;
        if (boardDone) {
            sig[kPosTile] = ProbeTile();
        } else {
            const Rect board{x + 273, y + 48, x + 449, y + 472};
            ctx_.TileTargets.clear();
            Run(slots.CollectTiles);
            CaptureFocus(board.x1, board.y1, board.x2, board.y2);
        }
    } else {
        ctx_.TileTargets.clear();
    }
    if (phase == kPhaseContinue) {
        sig[kPosContinueButton] = ProbeContinueButton();
    }
    if (phase == kPhaseMainButton) {
        ProbeRects[kPosMainButton] = {x - 52, y - 76, x + 88, y - 39};
        sig[kPosMainButton] = ProbeMainButton();
        if (sig[kPosMainButton] != kFound) {
            ctx_.ContinueTargets.clear();
            Run(slots.CollectContinueButtons);
            CaptureFocus(x - 302, y - 408, x + 339, y + 32);
        }
    } else {
        ctx_.ContinueTargets.clear();
    }
    if (phase == kPhaseScene) {
        if (!ScanHiddenObjectScene(*this, sig)) {
            // An unidentified scene is reported as nothing seen, now and while
            // the user's button is held.
            sig = BlankSignature;
            return BlankSignature;
        }
    } else {
        ctx_.ObjectNames.clear();
        ctx_.CurrentScene = "unknown";
        ctx_.StuckInScene = false;
    }
    if (phase == kPhaseFrame) {
        sig[kPosFrameEdge] = ProbeFrameEdgeFrom23();
    }
    if (phase == kPhaseLightBlueBar) {
        sig[kPosBlueStrip] = ProbeBlueStrip();
    }
    if (phase == kPhasePuzzle) {
        ProbeRects[kPosMenuButton] = menuInMiniGame;
        sig[kPosMenuButton] = ProbeMenuButton();
    }
    Run(slots.ReadPuzzlePieces);

    SnapshotPresentProbes(sig);
    return sig;
}
