/*
 * Checks a template pack by running the program's own screen scan on stored screenshots and then
 * looking for each known template in them. Each screenshot is shown as a window on a fake desktop,
 * and the phase and origin the scan finds decide where the templates are sought. Matches are
 * gathered over all screenshots, so a template counts as never found only after the last one.
 * Problems are printed as lines and counted, while unusable input ends the check with an error
 * text instead of a count.
 */
#include "tools/inspect/pack_check.h"

#include <map>
#include <set>

#include "data/question_file.h"
#include "engine/connect.h"
#include "platform/fake/fake_desktop.h"
#include "screen/game_screen.h"
#include "screen/image/bitmap_file.h"
#include "screen/image/matching.h"
#include "screen/image/pack_location.h"
#include "screen/image/template_catalogue.h"
#include "tools/inspect/arguments.h"
#include "util/executable.h"

namespace {

// With the period below, a screenshot gets at most six scans over 5 x 500 = 2500 ms of the fake
// clock.
constexpr int kMaxTicks = 6;
constexpr std::uint32_t kMonitorPeriodMs = 500;
// The highest phase and variant a prefix may name; a larger number makes the whole word a path.
constexpr int kHighestPhase = 31;
constexpr int kHighestVariant = 99;
// How far around its usual centre a template with a known place is sought.
constexpr int kSearchMarginPx = 40;

// The origin is used only when located is true.
struct ScanResult {
    int phase = 0;
    bool located = false;
    Point origin;
};

// Desktop, context and game screen are built anew on each call, so nothing learnt from one
// screenshot affects the next.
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
        // The first scan runs at the starting time; the clock moves on only before a repeat.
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
    // A Searched template whose centre is (0, 0) counts as having no known place.
    if (!scan.located || (info.place == TemplatePlace::Searched && info.centre == Point{})) {
        return whole;
    }
    // With the origin at (100, 50), a centre of (200, 100) and a 20 x 10 template, the middle is
    // (300, 150), the half sizes are 50 and 45, and the rectangle is 250,105,350,195 before it is
    // cut to the picture.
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
    // The match is given by its centre, so half the size leads back to the corner: an 11-px
    // template centred on x = 50 covers 45 to 55.
    const int left = centre.x - tmpl.width() / 2;
    const int top = centre.y - tmpl.height() / 2;
    for (int y = top; y < top + tmpl.height(); ++y) {
        for (int x = left; x < left + tmpl.width(); ++x) {
            if (x >= 0 && y >= 0 && x < copy.width() && y < copy.height()) {
                // Flips every bit of the three colour channels: 0x3577AF becomes 0xCA8850.
                copy.setPixel(x, y, copy.pixel(x, y) ^ 0xFFFFFFU);
            }
        }
    }
    return copy;
}

} // namespace

// Reads PHASE[/VARIANT][@X,Y]=PATH: "6/2@100,50=scene.png" gives phase 6, variant 2, origin (100,
// 50) and the path scene.png. If any part of the prefix does not parse, the whole word is the
// path, so file names containing '=' still work.
ShotWord ParseShotWord(const std::string& word) {
    ShotWord plain;
    plain.path = word;
    const std::size_t eq = word.find('=');
    if (eq == std::string::npos || eq == 0) {
        return plain;
    }
    std::string_view prefix = std::string_view(word).substr(0, eq);
    ShotWord shot;
    // Only the first '=' divides the word; later ones belong to the path.
    shot.path = word.substr(eq + 1);
    if (const std::size_t at = prefix.find('@'); at != std::string_view::npos) {
        shot.origin = ParsePoint(prefix.substr(at + 1));
        if (!shot.origin) {
            return plain;
        }
        prefix = prefix.substr(0, at);
    }
    // In "shots/6=a.png" the 6 passes as a variant, but "shots" is no phase, so the word ends up
    // as a plain path.
    if (const std::size_t slash = prefix.find('/'); slash != std::string_view::npos) {
        const auto variant = ParseInteger(prefix.substr(slash + 1), 0, kHighestVariant);
        if (!variant) {
            return plain;
        }
        shot.variant = static_cast<int>(*variant);
        prefix = prefix.substr(0, slash);
    }
    const auto phase = ParseInteger(prefix, 0, kHighestPhase);
    if (!phase) {
        return plain;
    }
    shot.phase = static_cast<int>(*phase);
    return shot;
}

// Answers the number of problems, 0 included, or nullopt with *error set. Lines for earlier
// screenshots are already printed when a later one cannot be read.
std::optional<int> PrintPackCheck(const std::string& packFolder, const std::vector<ShotWord>& shots,
                                  std::FILE* out, std::string* error) {
    const PackCompleteness completeness = CheckPackFolder(packFolder);
    // Only a manifest that is present but unusable stops the check; a folder without one goes on.
    if (completeness.hasManifest && !completeness.manifest) {
        *error = completeness.manifestProblem;
        return std::nullopt;
    }
    TemplatePack templates(packFolder);
    std::set<int> found;
    std::map<int, std::vector<std::string>> ambiguous;
    int problems = 0;
    for (const ShotWord& shot : shots) {
        const Image picture = LoadBitmapFile(shot.path);
        if (picture.empty()) {
            *error = "cannot read picture '" + shot.path +
                     "' (missing, unreadable or not a BMP/PNG picture)";
            return std::nullopt;
        }
        const ScanResult scan = ScanWithPack(picture, packFolder);
        std::fprintf(out, "screen %s phase %d\n", shot.path.c_str(), scan.phase);
        // A negative phase skips this check. 0 is a kind like the others and is compared.
        if (shot.phase >= 0 && scan.phase != shot.phase) {
            std::fprintf(out, "wrongkind %s phase %d expected %d\n", shot.path.c_str(), scan.phase,
                         shot.phase);
            ++problems;
        }
        for (const TemplateInfo& info : KnownTemplates()) {
            const Image* tmpl = templates.Get(info.number);
            // A template the pack does not yield is passed over here and in the neverfound pass
            // below.
            if (!tmpl) {
                continue;
            }
            const Rect rect = SearchRect(info, scan, picture);
            const auto first = FindTemplateInRect(picture, *tmpl, rect, info.tolerance);
            if (!first) {
                continue;
            }
            found.insert(info.number);
            const Image rest = WithoutMatch(picture, *tmpl, *first);
            // The second search uses the same rectangle and tolerance, so a hit means that the
            // template also matches elsewhere in the area.
            if (FindTemplateInRect(rest, *tmpl, rect, info.tolerance)) {
                ambiguous[info.number].push_back(shot.path);
            }
        }
    }
    for (const TemplateInfo& info : KnownTemplates()) {
        // Without any screenshots, every known template the pack holds is reported here.
        if (templates.Get(info.number) && !found.count(info.number)) {
            std::fprintf(out, "neverfound %d (%s)\n", info.number, info.description);
            ++problems;
        }
    }
    // The map puts these lines in order of template number. A template ambiguous in three
    // screenshots adds three problems.
    for (const auto& [number, paths] : ambiguous) {
        for (const std::string& path : paths) {
            std::fprintf(out, "ambiguous %d %s\n", number, path.c_str());
            ++problems;
        }
    }
    for (const int number : completeness.missingTemplates) {
        std::fprintf(out, "missing templates/%d.bmp\n", number);
        ++problems;
    }
    for (const std::string& entry : completeness.missingEntries) {
        std::fprintf(out, "missing %s\n", entry.c_str());
        ++problems;
    }
    std::fprintf(out, "problems %d\n", problems);
    return problems;
}
