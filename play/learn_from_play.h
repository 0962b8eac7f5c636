#pragma once
// Learning from the player's own play: a press of the player's on the scene,
// and the item bar of the scans after it, become one question record once
// exactly one item has left the bar. Toolkit-free and clock-free: the front
// end hands over the presses it heard and the scans it made.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/learned_questions.h"
#include "util/geometry.h"

struct Context;

// What one scan saw, as far as learning needs it.
struct SceneView {
    int phase = 0;
    // CurrentScene: the scene's name, or its raw id.
    std::string scene;
    // The item bar's name fingerprints, in bar order.
    std::vector<std::string> items;
    // SceneOrigin and the scene's search area, in window coordinates.
    Point sceneOrigin;
    Rect sceneArea;
    bool centrePanel = false;
};

// The scan's findings that learning reads.
SceneView ViewOfScan(const Context& ctx);

// A press learns only from the bar changes this soon after it.
constexpr std::uint32_t kLearnWindowMs = 2000;

class PlayLearner {
  public:
    // The player pressed the primary button at windowPoint (game window
    // coordinates) at tickMs. It counts when the last scan showed a scene
    // and the point lies in its scene area. A press while another waits for
    // its answer makes both unreadable: both are dropped, and presses are
    // ignored until the next scan.
    void OnPlayerPress(Point windowPoint, std::uint32_t tickMs);

    // A scan made at tickMs. Answers the record learned when exactly one
    // item has left the bar since the press; nothing while the bar is
    // unchanged (the press waits up to kLearnWindowMs), and the press is
    // dropped when more than one item left, the scene changed, or the time
    // ran out. A scan that recognised nothing (the button still held) gives
    // no verdict. A scene that ends right after a press while the bar held a
    // single item counts that item as found.
    std::optional<LearnedRecord> OnScan(const SceneView& now, std::uint32_t tickMs);

    // A press waits for its answer.
    bool Pending() const { return pending_.has_value(); }

  private:
    struct Press {
        Point at;
        std::uint32_t tickMs = 0;
        SceneView before;
    };
    std::optional<SceneView> lastScan_;
    std::optional<Press> pending_;
    bool waitForScan_ = false;
};
