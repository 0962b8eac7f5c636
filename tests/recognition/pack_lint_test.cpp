#include <gtest/gtest.h>

#include <utility>

#include "screen/image/bitmap_file.h"
#include "screen/image/matching.h"
#include "tools/compose/screen_composer.h"
#include "tools/packgen/piece_sheets.h"
#include "tools/packgen/template_catalog.h"
#include "util/log.h"

namespace {

std::string TemplatePath(int number) {
    return std::string(VELMORA_PACK_DIR) + "/templates/" + std::to_string(number) + ".bmp";
}

// Every template the locate step, the probes, the scan and the round readers
// name, with the size they search it at.
const std::vector<std::pair<int, std::pair<int, int>>> kNamedSizes = {
    {988, {23, 23}},
    {998, {7, 23}},
    {997, {6, 25}},
    {996, {7, 25}},
    {215, {6, 13}},
    {216, {6, 13}},
    {433, {23, 23}},
    {331, {19, 12}},
    {332, {19, 10}},
    {390, {25, 13}},
    {173, {19, 12}},
    {157, {11, 11}},
    {292, {19, 19}},
    {170, {23, 19}},
    {284, {11, 11}},
    {296, {11, 11}},
    {306, {11, 11}},
    {325, {13, 13}},
    {350, {13, 13}},
    {363, {13, 13}},
    {375, {13, 13}},
    {382, {13, 13}},
    {400, {13, 13}},
    {409, {13, 13}},
    {413, {11, 11}},
    {422, {13, 13}},
    {431, {15, 15}},
    {307, {27, 7}},
    {308, {27, 7}},
    {309, {27, 7}},
    {310, {27, 7}},
    {311, {27, 7}},
    {322, {27, 7}},
    {341, {27, 7}},
    {359, {27, 7}},
    {370, {27, 7}},
    {399, {27, 7}},
    {427, {27, 7}},
    {437, {27, 7}},
    {175, {29, 11}},
    {297, {29, 11}},
    {298, {29, 11}},
    {299, {29, 11}},
    {300, {29, 11}},
    {320, {29, 11}},
    {357, {29, 11}},
    {339, {27, 12}},
    {373, {26, 14}},
    {378, {25, 12}},
    {435, {26, 14}},
    {441, {24, 13}},
    {302, {27, 7}},
    {301, {27, 7}},
    {303, {27, 7}},
    {304, {27, 7}},
    {305, {27, 7}},
    {321, {27, 7}},
    {340, {27, 7}},
    {358, {27, 7}},
    {369, {27, 7}},
    {397, {27, 7}},
    {436, {27, 7}},
    {214, {11, 11}},
    {218, {8, 14}},
    {217, {8, 14}},
    {434, {33, 28}},
    {293, {15, 12}},
    {273, {29, 17}},
    {279, {36, 7}},
    {312, {36, 7}},
    {313, {36, 7}},
    {314, {36, 7}},
    {315, {36, 7}},
    {323, {36, 7}},
    {360, {36, 7}},
    {342, {34, 11}},
    {1042, {35, 11}},
    {380, {32, 12}},
    {438, {33, 14}},
    {442, {33, 10}},
    {281, {30, 11}},
    {316, {30, 11}},
    {317, {30, 11}},
    {318, {30, 11}},
    {319, {30, 11}},
    {324, {30, 11}},
    {343, {22, 12}},
    {361, {30, 11}},
    {372, {24, 12}},
    {379, {27, 13}},
    {398, {27, 12}},
    {440, {23, 14}},
    {219, {8, 14}},
    {220, {8, 14}},
    {171, {49, 15}},
    {285, {10, 11}},
    {338, {13, 12}},
    {352, {11, 11}},
    {365, {12, 12}},
    {385, {12, 10}},
    {401, {11, 13}},
    {407, {11, 7}},
    {415, {11, 18}},
    {425, {11, 11}},
    {237, {27, 6}},
    {344, {30, 9}},
    {345, {30, 10}},
    {346, {31, 9}},
    {347, {31, 9}},
    {348, {29, 9}},
    {349, {30, 9}},
    {362, {35, 10}},
    {374, {30, 10}},
    {381, {35, 10}},
    {439, {29, 10}},
    {265, {11, 12}},
    {432, {24, 20}}, // the tile board's finished mark: its size is the skin's own
    // The mini-game emblems, the empty-cell board and the level mark: sizes
    // the skin chose to fit their search rectangles.
    {287, {17, 17}},
    {326, {24, 20}},
    {351, {19, 19}},
    {364, {22, 15}},
    {376, {21, 16}},
    {383, {20, 17}},
    {391, {23, 14}},
    {403, {30, 19}},
    {408, {28, 18}},
    {411, {26, 20}},
    {418, {32, 17}},
    {423, {25, 25}},
    {333, {21, 28}},
    {355, {30, 30}},
    {367, {27, 24}},
    {386, {28, 23}},
    {405, {34, 26}},
    {417, {32, 28}},
    {330, {22, 21}},
    {356, {36, 24}},
    {368, {26, 20}},
    {377, {25, 21}},
    {384, {24, 22}},
    {389, {27, 19}},
    {402, {23, 23}},
    {414, {28, 18}},
    {421, {26, 22}},
    {424, {17, 17}},
    {286, {21, 21}},
    {329, {21, 17}},
    {353, {19, 19}},
    {366, {30, 26}},
    {387, {28, 28}},
    {395, {32, 24}},
    {404, {34, 40}},
    {406, {36, 38}},
    {412, {32, 42}},
    {416, {30, 44}},
    {426, {18, 18}},
    {288, {19, 17}},
    {327, {20, 16}},
    {420, {15, 15}},
    // The collectors' loose tile, Continue word and empty grid cell.
    {294, {18, 22}},
    {176, {29, 11}},
    {328, {13, 13}},
    {419, {13, 13}},
    {396, {36, 48}}, // the loose piece, turned as the drag game's search sees it
};

class PackLint : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const skin::TemplateSpec& spec : skin::TemplateCatalogue()) {
            templates().emplace_back(&spec, LoadBitmapFile(TemplatePath(spec.number)));
        }
    }
    static std::vector<std::pair<const skin::TemplateSpec*, Image>>& templates() {
        static std::vector<std::pair<const skin::TemplateSpec*, Image>> loaded;
        return loaded;
    }
    TemplatePack pack_{VELMORA_PACK_DIR};
};

TEST_F(PackLint, EveryNamedTemplateExistsAtItsSize) {
    for (const auto& [number, size] : kNamedSizes) {
        const Image image = LoadBitmapFile(TemplatePath(number));
        EXPECT_EQ(image.width(), size.first) << number;
        EXPECT_EQ(image.height(), size.second) << number;
        const skin::TemplateSpec* spec = skin::FindTemplateSpec(number);
        ASSERT_NE(spec, nullptr) << number;
        EXPECT_EQ(image, skin::DrawTemplate(*spec)) << number << " differs from its drawing";
    }
    EXPECT_EQ(kNamedSizes.size(), skin::TemplateCatalogue().size());
}

TEST_F(PackLint, SampleSheetsHoldEverySampleAtTheirSize) {
    for (const SampleSheet& sheet : skin::PieceSheets()) {
        const Image image = LoadBitmapFile(TemplatePath(sheet.number));
        EXPECT_EQ(image.width(), sheet.columns * kSampleSizePx) << sheet.number;
        EXPECT_EQ(image.height(), sheet.rows * kSampleSizePx) << sheet.number;
        EXPECT_EQ(image, skin::DrawSampleSheet(sheet))
            << sheet.number << " differs from its drawing";
    }
}

TEST_F(PackLint, NoTemplateMatchesInsideAnother) {
    // Only the frame slices may: they are cuts of one orange-and-yellow edge.
    for (const auto& [inner, innerImage] : templates()) {
        for (const auto& [outer, outerImage] : templates()) {
            if (inner == outer || (inner->family == "frame" && outer->family == "frame")) {
                continue;
            }
            EXPECT_FALSE(FindTemplate(outerImage, innerImage, inner->tolerance))
                << inner->number << " matches inside " << outer->number;
        }
    }
}

TEST_F(PackLint, NoTemplateMatchesOnAPlainPracticeScreen) {
    std::vector<std::pair<std::string, ScreenSpec>> screens;
    screens.push_back({"page", ScreenSpec{}});
    for (int scene = 0; scene < 3; ++scene) {
        ScreenSpec spec;
        spec.phase = 6;
        spec.variant = 1;
        spec.drawAnchor = false;
        spec.sceneIndex = scene;
        spec.itemNames = {"ANCHOR", "BOOK", "ROSE", "WATERCAN", "GLASSES", "COMPASS"};
        spec.centrePanel = scene == 1;
        spec.barTinted = scene == 1;
        screens.push_back({"scene " + std::to_string(scene), spec});
    }
    ScreenSpec results;
    results.phase = 7;
    results.drawAnchor = false;
    results.tokens = "1250";
    results.score = "99999";
    results.tokensCentre = "7";
    results.scoreCentre = "0";
    screens.push_back({"results panel", results});
    // Mini-game boards: circuits in a dark and a near-white stub colour, and a
    // level caption beside the bright badge.
    for (const auto& [first, second] : {std::pair<Colour, Colour>{0x959595, 0x6659D1},
                                        std::pair<Colour, Colour>{0xFFFFFE, 0x11181A}}) {
        ScreenSpec circuit;
        circuit.phase = 19;
        circuit.drawAnchor = false;
        circuit.circuitColour1 = first;
        circuit.circuitColour2 = second;
        for (int i = 0; i < 45; ++i) {
            circuit.circuitTiles.push_back(i % 2 ? "1212" : "2121");
        }
        screens.push_back({"circuit board", circuit});
    }
    ScreenSpec titled;
    titled.phase = 18;
    titled.drawAnchor = false;
    titled.levelTitle = 1;
    titled.brightBadge = true;
    screens.push_back({"level title", titled});

    for (const auto& [name, spec] : screens) {
        const Image screen = ComposeScreen(pack_, spec);
        for (const auto& [tmpl, image] : templates()) {
            const auto hit = FindTemplate(screen, image, tmpl->tolerance);
            if (tmpl->number == 988) {
                // The page's own home icon, and nothing else.
                EXPECT_EQ(hit, (Point{spec.windowWidth - 28, 100})) << name;
                continue;
            }
            EXPECT_FALSE(hit) << tmpl->number << " matches on the " << name << " at " << hit->x
                              << "," << hit->y;
        }
    }
}

// The locate step's order of anchors with their tolerances.
const std::vector<std::pair<std::vector<int>, int>> kClassificationOrder = {
    {{998, 997, 996}, 35},
    {{433}, 25},
    {{331, 332, 390}, 25},
    {{157}, 25},
    {{292}, 25},
    {{170}, 15},
    {{284, 296, 306, 325, 350, 363, 375, 382, 400, 409, 413, 422, 431}, 25},
    {{307, 308, 309, 310, 311, 322, 341, 359, 370, 399, 427, 437}, 25},
    {{175, 297, 298, 299, 300, 320, 339, 357, 373, 378, 435, 441}, 60},
    {{302, 301, 303, 304, 305, 321, 340, 358, 369, 397, 436}, 50},
    {{214}, 25},
    {{218, 217}, 15},
};

TEST_F(PackLint, EachComposedScreenShowsItsOwnAnchorFirst) {
    struct Case {
        int phase;
        int variant;
        std::vector<int> present;
    };
    const std::vector<Case> cases = {
        {1, 0, {12}}, {23, 0, {24}},        {2, 0, {14}},     {20, 0, {15, 27, 22}},
        {4, 0, {25}}, {17, 0, {28}},        {17, 13, {28}},   {16, 0, {17, 15, 27}},
        {5, 0, {17}}, {6, 1, {19, 29, 35}}, {6, 7, {19, 35}}, {6, 14, {29}},
        {7, 0, {27}}, {8, 0, {22}},
    };
    for (const Case& c : cases) {
        ScreenSpec spec;
        spec.phase = c.phase;
        spec.variant = c.variant;
        spec.present = c.present;
        spec.tileBoardDone = c.phase == 2;
        if (c.phase == 6) {
            spec.sceneIndex = c.variant % 3;
            spec.itemNames = {"ROPE", "GULL", "NET"};
            spec.centrePanel = spec.barTinted = true;
        }
        if (c.phase == 7) {
            spec.tokens = "120";
            spec.score = "4500";
        }
        const Image screen = ComposeScreen(pack_, spec);
        const Point origin = DefaultOrigin(c.phase);
        const Point offset = AnchorOffset(c.phase);
        int found = 0;
        Point at;
        for (const auto& [row, tolerance] : kClassificationOrder) {
            for (int number : row) {
                if (auto hit = FindTemplate(screen, *pack_.Get(number), tolerance)) {
                    found = number;
                    at = *hit;
                    break;
                }
            }
            if (found) {
                break;
            }
        }
        EXPECT_EQ(found, AnchorTemplateFor(c.phase, c.variant)) << "phase " << c.phase;
        EXPECT_EQ(at, (Point{origin.x + offset.x, origin.y + offset.y})) << "phase " << c.phase;
    }
}

TEST(Composer, MissingTemplateIsLoggedAndLeftOut) {
    struct Lines {
        static void Take(LogLevel, std::string_view, std::string_view text, void* user) {
            static_cast<std::vector<std::string>*>(user)->emplace_back(text);
        }
    };
    std::vector<std::string> lines;
    logging::SetSink(&Lines::Take, &lines);
    TemplatePack empty("/nonexistent-pack");
    ScreenSpec spec;
    spec.phase = 1;
    spec.present = {12};
    const Image screen = ComposeScreen(empty, spec);
    logging::SetSink(nullptr, nullptr);
    EXPECT_EQ(screen.width(), spec.windowWidth);
    int missing = 0;
    for (const std::string& line : lines) {
        missing += line.find("template 434 missing") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(missing, 1);
}

} // namespace
