/*
 * Checks that ReadItemBar recovers the item list from a picture of the screen. The fixture draws a
 * ScreenSpec with the pack's templates into the Context's capture, and ReadItemBar turns that
 * capture into ObjectNames. Compose therefore has to run before each read, and it also sets the
 * origin and scene variant that go with the picture. The main test takes its expected names from
 * questions.txt, so the pack's pictures and the question file are checked against each other.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "state/records.h"
#include "text/item_list.h"
#include "tools/compose/screen_composer.h"
#include "tools/packgen/practice_scenes.h"

namespace {

// The names questions.txt gives for a scene, in file order.
std::vector<std::string> QuestionNames(const std::string& scene) {
    std::ifstream in(std::string(VELMORA_DATA_DIR) + "/questions.txt");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        if (ScenePart(line) != scene) {
            continue;
        }
        const std::string name = NamePart(line);
        // These keys share the scene's prefix but do not name an item in the bar, so counting them
        // would upset the comparison by position.
        if (name != "star" && name != "multipleobj" && name != "popbox") {
            names.push_back(name);
        }
    }
    return names;
}

class ItemBar : public ::testing::Test {
  protected:
    void SetUp() override { ctx_.Templates.SetFolder(VELMORA_PACK_DIR); }
    void Compose(ScreenSpec spec) {
        spec.phase = 6;
        // An origin of (0,0) stands for the default of phase 6. It is worked out here as well,
        // because ReadItemBar needs the actual point.
        origin_ = spec.origin == Point{0, 0} ? DefaultOrigin(6) : spec.origin;
        ctx_.WindowCapture = ComposeScreen(ctx_.Templates, spec);
        ctx_.SceneVariant = spec.variant;
    }
    Context ctx_;
    Point origin_;
};

TEST_F(ItemBar, ReadsTheNamesOfTheQuestionFile) {
    struct Case {
        int variant;
        Point origin;
        bool panelAndTint;
    };
    const std::vector<Case> cases = {
        {1, {0, 0}, false}, {2, {300, 640}, false}, {7, {260, 700}, true}, {1, {250, 660}, true}};
    const auto& scenes = skin::PracticeScenes();
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            ScreenSpec spec;
            spec.variant = c.variant;
            spec.origin = c.origin;
            spec.sceneIndex = static_cast<int>(i);
            spec.centrePanel = c.panelAndTint;
            spec.barTinted = c.panelAndTint;
            for (const auto& item : scenes[i].items) {
                spec.itemNames.push_back(item.name);
            }
            Compose(spec);
            // Compose copies just the picture and the variant into the Context, so the panel and
            // tint flags have to be set to match what was drawn.
            ctx_.CentrePanelSeen = c.panelAndTint;
            ctx_.ListBarTinted = c.panelAndTint;
            ReadItemBar(ctx_, origin_);
            const std::vector<std::string> expected = QuestionNames(scenes[i].name);
            // Stops the test when the counts differ, as the loop below would otherwise index past
            // the end of ObjectNames.
            ASSERT_EQ(ctx_.ObjectNames.size(), expected.size()) << scenes[i].name;
            for (std::size_t k = 0; k < expected.size(); ++k) {
                EXPECT_TRUE(NamesMatch(ctx_.ObjectNames[k], expected[k], 3))
                    << scenes[i].name << " item " << k << ": " << ctx_.ObjectNames[k] << " vs "
                    << expected[k];
            }
        }
    }
}

TEST_F(ItemBar, EmptyCellsGiveNoEntry) {
    ScreenSpec spec;
    spec.variant = 1;
    spec.sceneIndex = 0;
    // The blank middle cell must leave no gap: the result is two names, not three with an empty
    // one between them.
    spec.itemNames = {"ROPE", "", "NET"};
    Compose(spec);
    // An old entry that has to be gone after the read; if names were appended to it, the count
    // would be 3.
    ctx_.ObjectNames = {"stale"};
    ReadItemBar(ctx_, origin_);
    EXPECT_EQ(ctx_.ObjectNames.size(), 2u);

    spec.itemNames.clear();
    Compose(spec);
    ReadItemBar(ctx_, origin_);
    EXPECT_TRUE(ctx_.ObjectNames.empty());
}

TEST_F(ItemBar, OnlyTheLeftHalfOfACellCounts) {
    ScreenSpec spec;
    spec.variant = 1;
    // The first two names share the beginning COMPASS and differ further right, so they must read
    // as the same name. ROPE differs from the start and must not.
    spec.itemNames = {"COMPASSROSE", "COMPASSBELL", "ROPE"};
    Compose(spec);
    ReadItemBar(ctx_, origin_);
    ASSERT_EQ(ctx_.ObjectNames.size(), 3u);
    EXPECT_EQ(ctx_.ObjectNames[0], ctx_.ObjectNames[1]);
    EXPECT_NE(ctx_.ObjectNames[0], ctx_.ObjectNames[2]);
}

} // namespace
