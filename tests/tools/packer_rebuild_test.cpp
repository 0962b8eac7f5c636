// The practice pack rebuilt from composed screenshots alone: every screen
// kind is composed with everything it shows, the numbered templates are
// deleted from a copy of the pack, and velmora-packer --batch must crop each
// shown template back pixel for pixel. The scan tests then pass on the
// rebuilt pack, with the templates no screen shows copied from the original.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "screen/image/bitmap_file.h"
#include "screen/image/template_places.h"
#include "tests/util/run_program.h"
#include "tests/util/test_support.h"
#include "tools/compose/screen_composer.h"
#include "util/executable.h"

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr const char* kProgramSuffix = ".exe";
#else
constexpr const char* kProgramSuffix = "";
#endif

// The marks of the tile board and of the grid game's empty-cell board.
constexpr int kTileBoardDoneMark = 432;
constexpr int kEmptyCellBoardMark = 327;
constexpr int kEmptyCellMark = 328;

// The mini-game phases share their anchors and elements: their variants
// are composed on the unclassified mini-game screen only.
constexpr int kMiniGameScreen = 17;

bool IsMiniGame(int phase) {
    return ShowsOn(kMiniGamePhases, phase);
}

// Every screen kind, with every element and mark of its phase drawn.
std::vector<ScreenSpec> EveryScreen() {
    std::vector<ScreenSpec> specs;
    for (const ScreenKind& kind : ScreenKinds()) {
        if (IsMiniGame(kind.phase) && kind.phase != kMiniGameScreen && kind.variant != 0) {
            continue;
        }
        ScreenSpec spec;
        spec.phase = kind.phase;
        spec.variant = kind.variant;
        spec.origin = DefaultOrigin(kind.phase);
        for (const ShownTemplate& shown : TemplatesShownOn(kind)) {
            if (shown.role == PlaceRole::Element) {
                spec.present.push_back(shown.position);
            }
            // The states of the screen that show its marks.
            if (shown.templateNumber == kTileBoardDoneMark) {
                spec.tileBoardDone = true;
            }
            if (shown.templateNumber == kEmptyCellBoardMark ||
                shown.templateNumber == kEmptyCellMark) {
                spec.emptyCellBoard = true;
                spec.emptyCells = {{0, 0}};
            }
        }
        specs.push_back(spec);
    }
    return specs;
}

bool SamePixels(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

std::string TemplateFile(const std::string& pack, int number) {
    return pack + "/templates/" + std::to_string(number) + ".bmp";
}

TEST(PackerRebuild, EveryShownTemplateIsCroppedBackAndTheScansPassOnTheRebuiltPack) {
    TempFolder temp;
    const std::string original = DefaultPackFolder();
    TemplatePack practice(original);

    std::vector<std::string> args{"--batch", "--pack", temp.File("bin/pack")};
    std::set<int> shown;
    for (const ScreenSpec& spec : EveryScreen()) {
        const std::string name =
            "screen-" + std::to_string(spec.phase) + "-" + std::to_string(spec.variant) + ".bmp";
        ASSERT_TRUE(SaveBitmapFile(ComposeScreen(practice, spec), temp.File(name)));
        args.push_back(std::to_string(spec.phase) + "/" + std::to_string(spec.variant) + "@" +
                       std::to_string(spec.origin.x) + "," + std::to_string(spec.origin.y) + "=" +
                       temp.File(name));
        for (const ShownTemplate& row : TemplatesShownOn({spec.phase, spec.variant})) {
            shown.insert(row.templateNumber);
        }
    }

    // The pack without a single numbered template, anchors included.
    fs::create_directories(temp.File("bin"));
    fs::copy(original, temp.File("bin/pack"), fs::copy_options::recursive);
    std::vector<std::string> deleted;
    for (const auto& entry : fs::directory_iterator(temp.File("bin/pack/templates"))) {
        deleted.push_back(entry.path().filename().string());
        fs::remove(entry.path());
    }
    ASSERT_FALSE(deleted.empty());

    const ProgramRun packer = RunProgram(ExecutableDirectory() + "velmora-packer", args);
    ASSERT_EQ(packer.status, 0) << packer.err << packer.out;
    std::printf("%s", packer.out.c_str());

    const std::string rebuilt = temp.File("bin/pack");
    for (const int number : shown) {
        SCOPED_TRACE(number);
        const Image want = LoadBitmapFile(TemplateFile(original, number));
        const Image got = LoadBitmapFile(TemplateFile(rebuilt, number));
        ASSERT_FALSE(want.empty());
        EXPECT_TRUE(SamePixels(got, want)) << "templates/" << number << ".bmp differs";
    }

    // What no screen shows comes from the original pack, and is named.
    std::set<int> unshownNumbers;
    for (const std::string& name : deleted) {
        if (!fs::exists(rebuilt + "/templates/" + name)) {
            fs::copy_file(original + "/templates/" + name, rebuilt + "/templates/" + name);
            unshownNumbers.insert(std::atoi(name.c_str()));
        }
    }
    std::string unshown;
    for (const int number : unshownNumbers) {
        unshown += " " + std::to_string(number);
    }
    std::printf("templates no screen shows, copied from the practice pack:%s\n", unshown.c_str());

    // The scan tests beside the rebuilt pack, with what else they read beside
    // them. Under a sanitizer or Wine they already run on the practice pack,
    // and a second run there would cost minutes for nothing new.
    if (kSanitizedBuild || kProgramSuffix[0] != '\0') {
        return;
    }
    const std::string bin = temp.File("bin");
    for (const auto& entry : fs::directory_iterator(ExecutableDirectory())) {
        const std::string name = entry.path().filename().string();
        if (name == std::string("velmora-inspect") + kProgramSuffix ||
            (entry.is_regular_file() && entry.path().extension() == ".txt")) {
            fs::copy_file(entry.path(), bin + "/" + name);
        }
    }
    for (const std::string program : {"scan_tests", "board_games_tests"}) {
        SCOPED_TRACE(program);
        const fs::path from = fs::path(ExecutableDirectory()) / (program + kProgramSuffix);
        ASSERT_TRUE(fs::exists(from)) << "build " << program << " first";
        fs::copy_file(from, bin + "/" + program + kProgramSuffix);
        const ProgramRun run = RunProgram(bin + "/" + program, {"--gtest_brief=1"});
        EXPECT_EQ(run.status, 0) << run.out.substr(run.out.size() > 4000 ? run.out.size() - 4000
                                                                         : 0);
    }
}

} // namespace
