// Learning from the player's presses, on recorded scan sequences: only a
// press on the scene that takes exactly one item off the bar is learned.

#include <gtest/gtest.h>

#include "play/learn_from_play.h"
#include "state/game_phase.h"

namespace {

// Three fingerprints of six numbers each, far enough apart that a reading a few units off still
// matches only its own item.
const std::string kAnchor = "10,20,30,40,50,60";
const std::string kRope = "70,80,90,10,20,30";
const std::string kGull = "15,25,35,45,55,65";

// A scan result with a fixed geometry. Learned points are relative to sceneOrigin, so a press at
// (250, 300) is recorded as (250 - 50, 300 - 100) = (200, 200). A press at x = 20 lies left of
// sceneArea, which begins at 41.
SceneView Scene(std::vector<std::string> items, int phase = kPhaseScene,
                std::string scene = "Harbour") {
    SceneView view;
    view.phase = phase;
    view.scene = std::move(scene);
    view.items = std::move(items);
    view.sceneOrigin = {50, 100};
    view.sceneArea = {41, 90, 838, 573};
    return view;
}

// One step of a recorded sequence: a scan, or a press of the player's.
struct Step {
    std::uint32_t tickMs;
    std::optional<SceneView> scan;
    // Read only when scan is empty; a step with a scan leaves it at (-1, -1).
    Point press{-1, -1};
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    // The records learned, in order: item and scene point.
    std::vector<std::pair<std::string, Point>> learned;
};

TEST(PlayLearner, OnlyAPressThatTakesExactlyOneItemIsLearned) {
    const std::vector<std::string> three{kAnchor, kRope, kGull};
    // A press waits for the scan that shows its effect. In the first case the bar is unchanged at
    // 600 ms, and the rope is learned only when it is gone at 1100 ms. Two presses before one scan
    // leave it open which of them took the rope, so nothing is learned, yet the next single press
    // at (400, 300) is learned as usual at (350, 200).
    const Case cases[] = {
        {"an item found",
         {{0, Scene(three)},
          {100, {}, {250, 300}},
          {600, Scene(three)},
          {1100, Scene({kAnchor, kGull})}},
         {{kRope, {200, 200}}}},
        {"a fingerprint read a little off is the same item",
         {{0, Scene(three)},
          {100, {}, {250, 300}},
          {600, Scene({"12,21,33,40,50,60", "70,80,90,10,20,31"})}},
         {{kGull, {200, 200}}}},
        {"a press that takes no item",
         {{0, Scene(three)},
          {100, {}, {250, 300}},
          {600, Scene(three)},
          {2200, Scene(three)},
          {2700, Scene({kAnchor})}},
         {}},
        {"a press outside the scene area",
         {{0, Scene(three)}, {100, {}, {20, 300}}, {600, Scene({kAnchor, kGull})}},
         {}},
        {"a press on another screen",
         {{0, Scene(three, kPhaseOkDialog)}, {100, {}, {250, 300}}, {600, Scene({kAnchor, kGull})}},
         {}},
        {"two items leave the bar",
         {{0, Scene(three)}, {100, {}, {250, 300}}, {600, Scene({kGull})}},
         {}},
        {"two presses before a scan",
         {{0, Scene(three)},
          {100, {}, {250, 300}},
          {200, {}, {400, 300}},
          {600, Scene({kAnchor, kGull})},
          {700, {}, {400, 300}},
          {1100, Scene({kGull})}},
         {{kAnchor, {350, 200}}}},
        {"the button still held: no verdict yet",
         {{0, Scene(three)},
          {100, {}, {250, 300}},
          {600, Scene({}, kPhaseNone)},
          {1100, Scene({kAnchor, kGull})}},
         {{kRope, {200, 200}}}},
        {"another scene",
         {{0, Scene(three)}, {100, {}, {250, 300}}, {600, Scene({kAnchor}, kPhaseScene, "Market")}},
         {}},
        {"the last item ends the scene",
         {{0, Scene({kRope})}, {100, {}, {250, 300}}, {600, Scene({}, kPhaseOkDialog)}},
         {{kRope, {200, 200}}}},
        {"a press before any scan", {{100, {}, {250, 300}}, {600, Scene({kAnchor})}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new learner for each case, since it remembers the last scan and the pending press
        // between calls.
        PlayLearner learner;
        std::vector<std::pair<std::string, Point>> learned;
        for (const Step& step : c.steps) {
            if (step.scan) {
                // OnScan is where a record comes out; OnPlayerPress only hands over the press.
                // Records are gathered in order, so an extra one fails the case just as a missing
                // one does.
                if (auto record = learner.OnScan(*step.scan, step.tickMs)) {
                    EXPECT_EQ(record->scene, "Harbour");
                    learned.emplace_back(record->fingerprint, record->at);
                }
            } else {
                learner.OnPlayerPress(step.press, step.tickMs);
            }
        }
        EXPECT_EQ(learned, c.learned);
    }
}

// The panel layout must pass from the scans into the record. The formatted text has the scene and
// fingerprint on one line and the scene point on the next: (300, 400) less the origin (50, 100)
// gives [250,300].
TEST(PlayLearner, TheCentrePanelLayoutIsKept) {
    PlayLearner learner;
    SceneView before = Scene({kAnchor, kRope});
    before.centrePanel = true;
    learner.OnScan(before, 0);
    learner.OnPlayerPress({300, 400}, 10);
    SceneView after = Scene({kAnchor});
    after.centrePanel = true;
    const auto record = learner.OnScan(after, 500);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->centrePanel);
    EXPECT_EQ(FormatLearnedRecord(*record), "Harbour:" + kRope + "\n[250,300]\n");
}

} // namespace
