// velmora-inspect checkpack: a pack checked against screenshots of the game.
// Each screenshot is scanned with the pack as the program would; the answer
// lists the screenshots whose phase is not the kind given, the templates no
// screenshot shows, the templates that match in more than one place of where
// they are sought (an ambiguous crop), and what the pack lacks.
//
// A screenshot's kind is given as a phase-number prefix, "6=scene.png"; a
// screenshot without one is scanned but not checked for its phase.

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/question_file.h"
#include "engine/connect.h"
#include "platform/fake/fake_desktop.h"
#include "screen/game_screen.h"
#include "screen/image/matching.h"
#include "screen/image/pack_location.h"
#include "screen/image/template_catalogue.h"
#include "tools/inspect/arguments.h"
#include "tools/inspect/commands.h"
#include "util/executable.h"

namespace {

constexpr int kMaxTicks = 6;
constexpr std::uint32_t kMonitorPeriodMs = 500;
constexpr int kHighestPhase = 31;
// How far around its usual centre a template with a known place is sought.
constexpr int kSearchMarginPx = 40;

struct Shot {
    std::string path;
    int kind = -1; // -1: not given
};

// "6=scene.png" gives kind 6; anything else is a plain path.
Shot ParseShot(const std::string& word) {
    const std::size_t eq = word.find('=');
    if (eq != std::string::npos && eq > 0) {
        if (auto kind = ParseInteger(std::string_view(word).substr(0, eq), 0, kHighestPhase)) {
            return {word.substr(eq + 1), static_cast<int>(*kind)};
        }
    }
    return {word, -1};
}

struct ScanResult {
    int phase = 0;
    bool located = false;
    Point origin;
};

ScanResult ScanWithPack(const Image& picture, const std::string& pack) {
    platform::FakeDesktop desk(picture.width(), picture.height());
    platform::WindowInfo window;
    window.className = "velmora-inspect";
    window.title = "checkpack";
    window.width = picture.width() - 1;
    window.height = picture.height() - 1;
    window.visible = true;
    desk.AddWindow(window, picture);
    Context ctx;
    ctx.Templates.SetFolder(pack);
    GameScreen game(ctx, desk, desk, desk, desk);
    game.dataFolder = ExecutableDirectory();
    ConnectReaders(game);
    LoadQuestions(ctx, game.dataFolder, game.questionsLoaded, [](unsigned) {});
    for (int tick = 0; tick < kMaxTicks; ++tick) {
        if (tick > 0) {
            desk.AdvanceMs(kMonitorPeriodMs);
        }
        game.ScanScreen();
        if (ctx.GameLocated) {
            break;
        }
    }
    return {ctx.GamePhase, ctx.GameLocated, {game.originX, game.originY}};
}

// Where a template is sought in a screenshot: around its usual centre when
// the game was located and its place is known, else the whole picture.
Rect SearchRect(const TemplateInfo& info, const ScanResult& scan, const Image& picture) {
    const Rect whole{0, 0, picture.width() - 1, picture.height() - 1};
    if (!scan.located || (info.place == TemplatePlace::Searched && info.centre == Point{})) {
        return whole;
    }
    const int cx = scan.origin.x + info.centre.x;
    const int cy = scan.origin.y + info.centre.y;
    const int hw = info.widthPx / 2 + kSearchMarginPx;
    const int hh = info.heightPx / 2 + kSearchMarginPx;
    return {std::max(0, cx - hw), std::max(0, cy - hh), std::min(whole.x2, cx + hw),
            std::min(whole.y2, cy + hh)};
}

// The picture with the template's match turned to its negative, so a second
// search finds only another place.
Image WithoutMatch(const Image& picture, const Image& tmpl, Point centre) {
    Image copy = picture;
    const int left = centre.x - tmpl.width() / 2;
    const int top = centre.y - tmpl.height() / 2;
    for (int y = top; y < top + tmpl.height(); ++y) {
        for (int x = left; x < left + tmpl.width(); ++x) {
            if (x >= 0 && y >= 0 && x < copy.width() && y < copy.height()) {
                copy.setPixel(x, y, copy.pixel(x, y) ^ 0xFFFFFFU);
            }
        }
    }
    return copy;
}

} // namespace

int RunCheckPack(CommandArgs args) {
    if (args.size() < 2) {
        return Fail("checkpack: usage: checkpack DIR [KIND=]SCREENSHOT...");
    }
    const std::string pack = args[0];
    const PackCompleteness completeness = CheckPackFolder(pack);
    if (completeness.hasManifest && !completeness.manifest) {
        return Fail("checkpack: " + completeness.manifestProblem);
    }
    TemplatePack templates(pack);
    std::set<int> found;
    std::map<int, std::vector<std::string>> ambiguous;
    int problems = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const Shot shot = ParseShot(args[i]);
        const auto picture = ReadPicture(shot.path);
        if (!picture) {
            return kUsageError;
        }
        const ScanResult scan = ScanWithPack(*picture, pack);
        std::printf("screen %s phase %d\n", shot.path.c_str(), scan.phase);
        if (shot.kind >= 0 && scan.phase != shot.kind) {
            std::printf("wrongkind %s phase %d expected %d\n", shot.path.c_str(), scan.phase,
                        shot.kind);
            ++problems;
        }
        for (const TemplateInfo& info : KnownTemplates()) {
            const Image* tmpl = templates.Get(info.number);
            if (!tmpl) {
                continue;
            }
            const Rect rect = SearchRect(info, scan, *picture);
            const auto first = FindTemplateInRect(*picture, *tmpl, rect, info.tolerance);
            if (!first) {
                continue;
            }
            found.insert(info.number);
            const Image rest = WithoutMatch(*picture, *tmpl, *first);
            if (FindTemplateInRect(rest, *tmpl, rect, info.tolerance)) {
                ambiguous[info.number].push_back(shot.path);
            }
        }
    }
    for (const TemplateInfo& info : KnownTemplates()) {
        if (templates.Get(info.number) && !found.count(info.number)) {
            std::printf("neverfound %d (%s)\n", info.number, info.description);
            ++problems;
        }
    }
    for (const auto& [number, shots] : ambiguous) {
        for (const std::string& shot : shots) {
            std::printf("ambiguous %d %s\n", number, shot.c_str());
            ++problems;
        }
    }
    for (const int number : completeness.missingTemplates) {
        std::printf("missing templates/%d.bmp\n", number);
        ++problems;
    }
    for (const std::string& entry : completeness.missingEntries) {
        std::printf("missing %s\n", entry.c_str());
        ++problems;
    }
    std::printf("problems %d\n", problems);
    return kAnswered;
}
