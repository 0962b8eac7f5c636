// The hint ring hookup: the hint's window point becomes a ring on the screen
// only with HintOverlay on and a live game window; otherwise no ring stays up.

#include <gtest/gtest.h>

#include "platform/fake/fake_desktop.h"
#include "play/hint_ring.h"
#include "state/context.h"
#include "tests/util/test_support.h"

namespace {

// Records what the hookup asks of the ring.
class RecordingOverlay : public platform::HintOverlay {
  public:
    void ShowRing(Point centre, int radiusPx) override {
        shown.push_back({centre, radiusPx});
        visible = true;
    }
    void Hide() override { visible = false; }
    bool Visible() const override { return visible; }

    struct Ring {
        Point centre;
        int radiusPx;
    };
    std::vector<Ring> shown;
    bool visible = false;
};

TEST(HintOverlayHookup, RingOnlyWithTheSettingOnAndALiveGameWindow) {
    struct Case {
        const char* name;
        bool settingOn;
        bool gameKnown;
        bool gameGone;
        bool shows;
        const char* logged; // a line the case writes, or null
    };
    const Case cases[] = {
        {"setting off", false, true, false, false, nullptr},
        {"setting on", true, true, false, true, nullptr},
        {"no game window yet", true, false, false, false, "no game window"},
        {"game window closed", true, true, true, false, "no game window"},
    };
    for (const Case& c : cases) {
        auto desktop = std::make_unique<platform::FakeDesktop>();
        auto overlay = std::make_unique<RecordingOverlay>();
        platform::WindowInfo game;
        game.origin = {100, 50};
        game.width = 800;
        game.height = 600;
        game.visible = true;
        const WindowId id = desktop->AddWindow(game);
        if (c.gameGone) {
            desktop->RemoveWindow(id);
        }
        RecordingOverlay& ring = *overlay;
        ring.visible = true; // a ring from the previous hint
        platform::Platform p;
        p.desktop = std::move(desktop);
        p.overlay = std::move(overlay);
        Context ctx;
        ctx.HintOverlay = c.settingOn;
        ctx.LastGameWindow = c.gameKnown ? id : kNoWindow;

        LogCatcher log;
        EXPECT_EQ(ShowHintRing(p, ctx, {30, 40}), c.shows) << c.name;
        EXPECT_EQ(ring.visible, c.shows) << c.name;
        if (c.shows) {
            ASSERT_EQ(ring.shown.size(), 1u) << c.name;
            EXPECT_EQ(ring.shown[0].centre, (Point{130, 90})) << c.name;
            EXPECT_EQ(ring.shown[0].radiusPx, kHintRingRadiusPx) << c.name;
            HideHintRing(p);
            EXPECT_FALSE(ring.visible) << c.name;
        } else {
            EXPECT_TRUE(ring.shown.empty()) << c.name;
        }
        if (c.logged) {
            EXPECT_EQ(log.CountContaining(c.logged), 1) << c.name;
        }
    }
}

} // namespace
