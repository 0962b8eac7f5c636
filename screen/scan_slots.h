#pragma once
// Where the screen scan hands a phase's own work to the readers and
// collectors that know it. Each slot is filled by whoever builds that reader;
// the scan calls the slots in a fixed order and skips the empty ones.

#include <functional>
#include <string>

struct ScanSlots {
    // The scene's name or raw id; "unknown" stops the scan. Empty: "unknown".
    std::function<std::string()> IdentifyScene;

    // Run with MatchTolerance 25 on an unclassified mini-game; may move
    // GamePhase and SceneVariant on.
    std::function<void()> ClassifyMiniGame;

    // Each works in its own phase and clears its lists in any other.
    std::function<void()> ReadColumnGame;
    std::function<void()> ReadDragGame;
    std::function<void()> ReadSwapGame;
    std::function<void()> ReadCircuitGame;
    std::function<void()> ReadMatchPieces;
    std::function<void()> ReadGridGame;
    std::function<void()> ReadPuzzlePieces;

    // Refill TileTargets and ContinueTargets, which the scan empties first.
    std::function<void()> CollectTiles;
    std::function<void()> CollectContinueButtons;
};
