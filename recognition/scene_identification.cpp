/*
 * Turns a capture into the name a scene is known by. Two small regions are hashed into a raw id,
 * which is then searched as text in the scene list and after that in the pack's list. CurrentScene
 * and SceneResolved in the Context carry the result from scan to scan: once a name is found the
 * lists are left alone until CurrentScene is back at "unknown", which the scan writes outside the
 * scene phase.
 */
#include "recognition/scene_identification.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "data/scene_list_text.h"
#include "screen/game_screen.h"
#include "screen/image/matching.h"
#include "util/file_io.h"
#include "util/log.h"
#include "util/plain_text.h"

namespace {

const Logger kLog("recognition");

// The one scene that region B names, whatever region A shows there.
const std::string kRegionBSceneId = "0x850c7245";
// Must stay equal to the literal that ScanScreen writes into CurrentScene and
// ScanHiddenObjectScene compares with.
const std::string kUnknown = "unknown";

} // namespace

void SceneList::Report(const std::string& problem) {
    if (problem != reported_) {
        kLog.warning("scene list " + path_ + " " + problem);
        reported_ = problem;
    }
}

std::optional<std::string> SceneList::Lookup(const std::string& id) {
    const FileRead file = ReadWholeFile(path_, kSceneListMaxBytes);
    if (file.status != FileRead::Status::Read) {
        Report("cannot be read (" + file.error + "); scenes keep their raw ids");
        return std::nullopt;
    }
    if (auto why = NotPlainText(file.bytes)) {
        // A UTF-16 or binary list would only ever miss.
        Report("is not plain text (" + *why + "); not read, scenes keep their raw ids");
        return std::nullopt;
    }
    // Unlike the two checks above, this problem is reported but does not end the lookup: lines
    // that do fit can still name the scene.
    if (auto why = SceneListProblem(file.bytes)) {
        Report("is " + *why + "; scenes it does not name keep their raw ids");
    } else {
        // Forgetting the last problem after a good read lets the same problem be logged again if
        // it comes back.
        reported_.clear();
    }
    return SceneNameIn(file.bytes, id);
}

std::optional<std::string> SceneNameIn(std::string_view text, std::string_view id) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const auto colon = line.find(':');
        // The id is matched as plain text anywhere in the line, and the first such line wins. With
        // "ab:0x1" and "cd:0x2", the id "0x2" passes over the first line and gives "cd".
        if (colon != std::string_view::npos && line.find(id) != std::string_view::npos) {
            return std::string(line.substr(0, colon));
        }
    }
    return std::nullopt;
}

std::string SceneIdIn(const Image& capture, Point origin) {
    const int x = origin.x;
    const int y = origin.y;
    const std::string a = RegionSceneId(capture, {x + 2, y - 44, x + 50, y - 34});
    const std::string b = RegionSceneId(capture, {x + 692, y - 59, x + 738, y - 45});
    return b == kRegionBSceneId ? b : a;
}

std::string IdentifyScene(GameScreen& game, SceneList& list, SceneList* packList) {
    Context& ctx = game.context();
    std::string id = SceneIdIn(ctx.WindowCapture, {game.originX, game.originY});

    if (ctx.CurrentScene == kUnknown) {
        ctx.SceneResolved = false;
    } else if (ctx.SceneResolved && !ctx.CurrentScene.empty() &&
               ctx.CurrentScene.find("0x") != std::string::npos) {
        id = ctx.CurrentScene;
    }
    // Returning before CurrentScene is written keeps the last known name through a scan whose id
    // is unknown.
    if (id == kUnknown) {
        return id;
    }
    if (ctx.SceneResolved) {
        return id;
    }
    std::optional<std::string> name = list.Lookup(id);
    std::error_code ec;
    // Testing for the file first keeps a pack without a list quiet, since Lookup would log it as
    // unreadable. The error code overload reports failure as false instead of throwing.
    if (!name && packList && std::filesystem::is_regular_file(packList->path(), ec)) {
        name = packList->Lookup(id);
    }
    if (name) {
        id = std::move(*name);
        ctx.SceneResolved = true;
    }
    // Without a name the raw id is stored and SceneResolved stays false, so the next scan reads
    // the lists again and picks up an updated one.
    ctx.CurrentScene = id;
    return id;
}

void ConnectSceneIdentification(GameScreen& game, std::string sceneListPath) {
    auto list = std::make_shared<SceneList>(std::move(sceneListPath));
    // The pack folder can change during a run; its list follows it.
    auto packList = std::make_shared<SceneList>("");
    game.slots.IdentifyScene = [&game, list, packList] {
        const std::string packPath = game.context().Templates.folder() + "/mps.txt";
        // Replaced only on a new path: a fresh SceneList has an empty reported_, so replacing it
        // on each call would log the same problem on each scan.
        if (packList->path() != packPath) {
            *packList = SceneList(packPath);
        }
        return IdentifyScene(game, *list, packList.get());
    };
}
