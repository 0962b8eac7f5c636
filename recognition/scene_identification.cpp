#include "recognition/scene_identification.h"

#include <fstream>
#include <memory>

#include "screen/game_screen.h"
#include "util/log.h"

namespace {

const Logger kLog("recognition");

// The one scene that region B names, whatever region A shows there.
const std::string kRegionBSceneId = "0x850c7245";
const std::string kUnknown = "unknown";

} // namespace

std::optional<std::string> SceneList::Lookup(const std::string& id) {
    std::ifstream file(path_);
    if (!file) {
        if (!missingReported_) {
            kLog.warning("scene list " + path_ + " cannot be read; scenes keep their raw ids");
            missingReported_ = true;
        }
        return std::nullopt;
    }
    missingReported_ = false;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto colon = line.find(':');
        if (colon != std::string::npos && line.find(id) != std::string::npos) {
            return line.substr(0, colon);
        }
    }
    return std::nullopt;
}

std::string IdentifyScene(GameScreen& game, SceneList& list) {
    Context& ctx = game.context();
    const int x = game.originX;
    const int y = game.originY;
    const std::string a = game.RegionSceneId({x + 2, y - 44, x + 50, y - 34});
    const std::string b = game.RegionSceneId({x + 692, y - 59, x + 738, y - 45});
    std::string id = b == kRegionBSceneId ? b : a;

    if (ctx.CurrentScene == kUnknown) {
        ctx.SceneResolved = false;
    } else if (ctx.SceneResolved && !ctx.CurrentScene.empty() &&
               ctx.CurrentScene.find("0x") != std::string::npos) {
        id = ctx.CurrentScene;
    }
    if (id == kUnknown) {
        return id;
    }
    if (ctx.SceneResolved) {
        return id;
    }
    if (auto name = list.Lookup(id)) {
        id = std::move(*name);
        ctx.SceneResolved = true;
    }
    ctx.CurrentScene = id;
    return id;
}

void ConnectSceneIdentification(GameScreen& game, std::string sceneListPath) {
    auto list = std::make_shared<SceneList>(std::move(sceneListPath));
    game.slots.IdentifyScene = [&game, list] { return IdentifyScene(game, *list); };
}
