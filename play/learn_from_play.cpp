/*
 * Learns which item a player's press found by comparing the item bar before and after it. OnScan
 * stores the latest view, OnPlayerPress copies that view into a pending press, and later scans
 * settle or drop the press. A record comes out at most once per press.
 */
#include "play/learn_from_play.h"

#include "state/context.h"
#include "state/game_phase.h"
#include "state/records.h"

namespace {

// All four edges belong to the rectangle.
bool Inside(const Rect& r, Point p) {
    return p.x >= r.x1 && p.x <= r.x2 && p.y >= r.y1 && p.y <= r.y2;
}

// The items of `before` that no item of `now` matches, each item of `now`
// standing for one item only.
std::vector<std::string> ItemsGone(const std::vector<std::string>& before,
                                   std::vector<std::string> now) {
    // The copy of now is used up as items match, so duplicates count: two equal names before and
    // one now leave one gone.
    std::vector<std::string> gone;
    for (const std::string& item : before) {
        bool kept = false;
        for (auto it = now.begin(); it != now.end(); ++it) {
            if (NamesMatch(item, *it, kLearnedNameTolerance)) {
                now.erase(it);
                kept = true;
                break;
            }
        }
        if (!kept) {
            gone.push_back(item);
        }
    }
    return gone;
}

// The point is stored relative to the scene's origin, so it does not depend on where the scene lay
// in the window.
LearnedRecord RecordOf(const SceneView& before, Point at, const std::string& item) {
    return {before.scene,
            item,
            {at.x - before.sceneOrigin.x, at.y - before.sceneOrigin.y},
            before.centrePanel};
}

} // namespace

SceneView ViewOfScan(const Context& ctx) {
    SceneView view;
    view.phase = ctx.GamePhase;
    view.scene = ctx.CurrentScene;
    view.items = ctx.ObjectNames;
    view.sceneOrigin = ctx.SceneOrigin;
    view.sceneArea = ctx.SceneSearchRect;
    view.centrePanel = ctx.CentrePanelSeen;
    return view;
}

void PlayLearner::OnPlayerPress(Point windowPoint, std::uint32_t tickMs) {
    if (pending_) {
        pending_.reset();
        waitForScan_ = true;
        return;
    }
    if (waitForScan_ || !lastScan_ || lastScan_->phase != kPhaseScene ||
        !Inside(lastScan_->sceneArea, windowPoint)) {
        return;
    }
    pending_ = Press{windowPoint, tickMs, *lastScan_};
}

std::optional<LearnedRecord> PlayLearner::OnScan(const SceneView& now, std::uint32_t tickMs) {
    // Stored before any verdict, so the next press compares against this scan; the pending press
    // keeps its own earlier view.
    lastScan_ = now;
    waitForScan_ = false;
    if (!pending_) {
        return std::nullopt;
    }
    const Press press = *pending_;
    // Unsigned subtraction stays right when the tick count wraps: a press at 0xFFFFFF00 and a scan
    // at 0x100 are 512 ms apart.
    if (tickMs - press.tickMs > kLearnWindowMs) {
        pending_.reset();
        return std::nullopt;
    }
    // The player's button still held, or a screen in passing: no verdict yet.
    if (now.phase == kPhaseNone) {
        return std::nullopt;
    }
    if (now.phase != kPhaseScene) {
        pending_.reset();
        // With the scene over there is no bar left to compare, so the item is certain only if it
        // was the last one.
        if (press.before.items.size() == 1) {
            return RecordOf(press.before, press.at, press.before.items.front());
        }
        return std::nullopt;
    }
    if (now.scene != press.before.scene) {
        pending_.reset();
        return std::nullopt;
    }
    const std::vector<std::string> gone = ItemsGone(press.before.items, now.items);
    if (gone.empty()) {
        // The bar may lag behind the press, so the press stays pending for a later scan.
        return std::nullopt;
    }
    pending_.reset();
    if (gone.size() != 1) {
        return std::nullopt;
    }
    return RecordOf(press.before, press.at, gone.front());
}
