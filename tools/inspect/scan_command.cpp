// velmora-inspect scan: the program's own screen scan on a stored capture.
// The capture becomes the only window of an in-memory desktop, and the scan
// runs as the monitor's ticks would until the game is located.

#include <cstdio>
#include <string>

#include "data/question_file.h"
#include "engine/connect.h"
#include "platform/fake/fake_desktop.h"
#include "screen/game_screen.h"
#include "state/signature.h"
#include "tools/inspect/arguments.h"
#include "tools/inspect/commands.h"
#include "tools/inspect/decision_lines.h"
#include "util/executable.h"

namespace {

// One tick per search sector finds a game anywhere in the window.
constexpr int kMaxTicks = 6;
// The monitor's period: the virtual clock moves this far between ticks.
constexpr std::uint32_t kMonitorPeriodMs = 500;

void PrintLine(const char* key, const std::string& value) {
    if (value.empty()) {
        std::printf("%s\n", key);
    } else {
        std::printf("%s %s\n", key, value.c_str());
    }
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        out += (out.empty() ? "" : ";") + name;
    }
    return out;
}

std::string Points(const std::vector<Point>& points) {
    std::string out;
    for (const Point& p : points) {
        out += (out.empty() ? "" : ";") + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    return out;
}

char Connector(int side) {
    return side == 1 ? '1' : '0';
}

// The mini-game boards as this scan read them; a line only for what is set.
std::string MiniGameLines(const Context& ctx) {
    std::string out;
    if (!ctx.CircuitTiles.empty()) {
        out += "circuit";
        for (const curcuit& tile : ctx.CircuitTiles) {
            out += ' ';
            out += Connector(tile.left);
            out += Connector(tile.up);
            out += Connector(tile.right);
            out += Connector(tile.down);
        }
        out += "\n";
    }
    const std::pair<const char*, const std::vector<Point>*> lists[] = {
        {"tiles", &ctx.TileTargets},
        {"continue", &ctx.ContinueTargets},
        {"pairs", &ctx.PairPoints},
        {"grid", &ctx.GridCells},
        {"cellpair", &ctx.CellPair}};
    for (const auto& [key, points] : lists) {
        if (!points->empty()) {
            out += std::string(key) + " " + Points(*points) + "\n";
        }
    }
    if (ctx.PuzzlePicture != -1) {
        out += "picture " + std::to_string(ctx.PuzzlePicture) + " " +
               std::to_string(ctx.PuzzlePieceCount) + "\n";
    }
    if (ctx.PiecesExhausted) {
        out += "exhausted\n";
    }
    const std::pair<const char*, const std::vector<Point>*> boards[] = {
        {"drops", &ctx.DropTargets}, {"sources", &ctx.DragSources}, {"swap", &ctx.SwapTiles}};
    for (const auto& [key, points] : boards) {
        if (!points->empty()) {
            out += std::string(key) + " " + Points(*points) + "\n";
        }
    }
    // The swap geometry only means something beside the tiles it was read with.
    if (!ctx.SwapTiles.empty()) {
        const Rect& b = ctx.SwapBounds;
        out += "swapmove " + std::to_string(ctx.SwapDistance) + " " +
               std::to_string(ctx.SwapStep.x) + "," + std::to_string(ctx.SwapStep.y) + " " +
               std::to_string(b.x1) + "," + std::to_string(b.y1) + "," + std::to_string(b.x2) +
               "," + std::to_string(b.y2) + "\n";
    }
    return out;
}

} // namespace

int RunScan(CommandArgs args) {
    std::string error;
    const auto split = Split(args, {"--data"}, {"--autoplay"}, error);
    if (!split) {
        return Fail("scan: " + error);
    }
    if (split->positional.size() != 1) {
        return Fail(split->positional.empty()
                        ? std::string("scan: missing argument IMAGE")
                        : "scan: unexpected argument '" + split->positional[1] + "'");
    }
    const auto picture = ReadPicture(split->positional[0]);
    if (!picture) {
        return kUsageError;
    }
    std::string folder = ExecutableDirectory();
    if (auto data = split->options.find("--data"); data != split->options.end()) {
        folder =
            data->second.empty() || data->second.back() == '/' ? data->second : data->second + "/";
    }

    // The window's outer rectangle is captured with its right and bottom
    // edges, so a window one pixel smaller than the picture shows all of it.
    platform::FakeDesktop desk(picture->width(), picture->height());
    platform::WindowInfo window;
    window.className = "velmora-inspect";
    window.title = split->positional[0];
    window.width = picture->width() - 1;
    window.height = picture->height() - 1;
    window.visible = true;
    desk.AddWindow(window, *picture);

    Context ctx;
    ctx.Templates.SetFolder(DefaultPackFolder());
    ctx.AutoPlayOn = split->flags.count("--autoplay") > 0;
    GameScreen game(ctx, desk, desk, desk, desk);
    game.dataFolder = folder;
    ConnectReaders(game);
    if (!LoadQuestions(ctx, folder, game.questionsLoaded, [](unsigned) {})) {
        std::fprintf(stderr,
                     "velmora-inspect: no question read from %squestions.txt; the scan "
                     "answers blank\n",
                     folder.c_str());
    }

    std::string signature = BlankSignature;
    for (int tick = 0; tick < kMaxTicks; ++tick) {
        if (tick > 0) {
            desk.AdvanceMs(kMonitorPeriodMs);
        }
        signature = game.ScanScreen();
        if (!game.questionsLoaded || ctx.GameLocated) {
            break;
        }
    }

    std::printf("phase %d\n", ctx.GamePhase);
    std::printf("variant %d\n", ctx.SceneVariant);
    std::printf("origin %d %d\n", game.originX, game.originY);
    PrintLine("signature", signature);
    PrintLine("scene", ctx.CurrentScene);
    PrintLine("names", Joined(ctx.ObjectNames));
    if (signature[kPosFrameEdge] == kFound) {
        std::printf("tokens %d\n", game.ReadRoundTokens());
        std::printf("score %d\n", game.ReadRoundScore());
    }
    // Read before deciding, so the lines show the scan's own reading.
    const std::string miniGames = MiniGameLines(ctx);
    PrintDecisionLines(ctx, signature);
    std::fputs(miniGames.c_str(), stdout);
    return kAnswered;
}
