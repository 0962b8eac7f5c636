/*
 * Checks the bitmaps of the template pack from two sides: that each equals what the drawing code
 * makes of its catalogue entry, and that searching with them finds only what is meant to be found.
 * The bitmaps are loaded once for the suite, straight from their files and paired with their
 * specs, while a pack opened for each test serves lookups by number and the screen composer. The
 * search tests compose practice screens in memory from that pack and look through them with the
 * tolerances the program would use. The last test needs no pack folder and reads the log instead.
 */
#include <gtest/gtest.h>

#include <utility>

#include "screen/image/bitmap_file.h"
#include "screen/image/matching.h"
#include "screen/image/template_catalogue.h"
#include "screen/image/template_pack.h"
#include "tools/compose/screen_composer.h"
#include "tools/packgen/piece_sheets.h"
#include "tools/packgen/template_catalog.h"
#include "util/log.h"

namespace {

std::string TemplatePath(int number) {
    return std::string(VELMORA_PACK_DIR) + "/templates/" + std::to_string(number) + ".bmp";
}

class PackLint : public ::testing::Test {
  protected:
    // Runs once before the suite's first test, so the tests that try every bitmap don't reload
    // them. The specs are kept as pointers into the catalogue, whose entries must therefore stay
    // in place while the tests run.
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

// Every template the program searches for by number is in the pack at the
// size its searches assume, so the pack loads it.
TEST_F(PackLint, EveryKnownTemplateExistsAtItsSize) {
    for (const TemplateInfo& known : KnownTemplates()) {
        const Image image = LoadBitmapFile(TemplatePath(known.number));
        EXPECT_EQ(image.width(), known.widthPx) << known.number;
        EXPECT_EQ(image.height(), known.heightPx) << known.number;
        EXPECT_NE(pack_.Get(known.number), nullptr) << known.number;
        const skin::TemplateSpec* spec = skin::FindTemplateSpec(known.number);
        // Stops the test here instead of carrying on, because the next line dereferences the spec.
        ASSERT_NE(spec, nullptr) << known.number;
        EXPECT_EQ(image, skin::DrawTemplate(*spec)) << known.number << " differs from its drawing";
    }
    // The loop has shown that every known number has a catalogue entry. With numbers unique in
    // both lists, equal counts also rule out a catalogue entry that the known templates lack.
    EXPECT_EQ(KnownTemplates().size(), skin::TemplateCatalogue().size());
}

TEST_F(PackLint, SampleSheetsHoldEverySampleAtTheirSize) {
    for (const SampleSheet& sheet : skin::PieceSheets()) {
        const Image image = LoadBitmapFile(TemplatePath(sheet.number));
        EXPECT_EQ(image.width(), sheet.columns * kSampleSizePx) << sheet.number;
        EXPECT_EQ(image.height(), sheet.rows * kSampleSizePx) << sheet.number;
        // An exact pixel comparison, so a change to the drawing code fails here until the pack's
        // bitmap is made again.
        EXPECT_EQ(image, skin::DrawSampleSheet(sheet))
            << sheet.number << " differs from its drawing";
    }
}

TEST_F(PackLint, NoTemplateMatchesInsideAnother) {
    // Only the frame slices may: they are cuts of one orange-and-yellow edge.
    for (const auto& [inner, innerImage] : templates()) {
        // Pairs are tried in both orders, because each search uses the inner template's tolerance
        // and a template can only lie inside one at least as large.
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
        // The anchor is a template itself and would be a rightful hit, so it is left off.
        spec.drawAnchor = false;
        spec.sceneIndex = scene;
        spec.itemNames = {"ANCHOR", "BOOK", "ROSE", "WATERCAN", "GLASSES", "COMPASS"};
        // Only scene 1 gets the panel and the tinted bar, so the searches meet scenes both with
        // and without them.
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
        // Neighbouring tiles alternate: tile 0 is "2121", tile 1 is "1212", and tile 44, the last,
        // is "2121" again.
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
            // This one must be found, and at that exact place: an empty hit fails the comparison
            // just as a wrong position does.
            if (tmpl->number == 988) {
                // The page's own home icon, and nothing else.
                EXPECT_EQ(hit, (Point{spec.windowWidth - 28, 100})) << name;
                continue;
            }
            // The message reads the hit's position only when the expectation fails, which is
            // exactly when there is a hit to read.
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
            // Variants 1, 7 and 14 give scenes 1, 1 and 2.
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
        // Rows are tried from the top and numbers from the left, and the first hit wins even if a
        // later one would match too. Moving a row or loosening its tolerance can thus change which
        // anchor a screen is taken for.
        for (const auto& [row, tolerance] : kClassificationOrder) {
            for (int number : row) {
                // Every number in the table must be in the pack, since the pointer is dereferenced
                // unchecked.
                if (auto hit = FindTemplate(screen, *pack_.Get(number), tolerance)) {
                    found = number;
                    at = *hit;
                    break;
                }
            }
            // The inner break leaves only the row, so this one ends the search. Zero stands for
            // nothing found, which works as long as no template has that number.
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
        // Static, so that it can be passed as a plain function pointer; the user pointer brings
        // back the vector. The text is copied because a view may not outlive the call.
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
    // The sink holds a pointer to the local vector, so it is taken off before that goes out of
    // scope.
    logging::SetSink(nullptr, nullptr);
    EXPECT_EQ(screen.width(), spec.windowWidth);
    int missing = 0;
    for (const std::string& line : lines) {
        missing += line.find("template 434 missing") != std::string::npos ? 1 : 0;
    }
    // Exactly one line: the gap is reported, and not repeated within a single composition.
    EXPECT_EQ(missing, 1);
}

} // namespace
