#pragma once
// A browser on the fake desktop that shows one composed practice screen, and
// the program's game screen looking at it with the generated pack.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine/connect.h"
#include "platform/fake/fake_desktop.h"
#include "recognition/scene_identification.h"
#include "screen/game_screen.h"
#include "screen/image/bitmap_ops.h"
#include "screen/image/template_catalogue.h"
#include "tools/compose/screen_composer.h"
#include "tools/packgen/piece_sheets.h"
#include "tools/packgen/practice_scenes.h"
#include "util/executable.h"

inline ScreenSpec Composed(int phase, std::vector<int> present = {}, int variant = 0) {
    ScreenSpec spec;
    spec.phase = phase;
    spec.variant = variant;
    spec.present = std::move(present);
    if (phase == 6) {
        spec.sceneIndex = 0;
        for (const skin::SceneItem& item : skin::PracticeScenes()[0].items) {
            spec.itemNames.push_back(item.name);
        }
        if (variant == 0) {
            spec.variant = 1;
        }
    }
    return spec;
}

// The signature with 'X' at the given positions.
inline std::string Signature(std::initializer_list<int> found) {
    std::string s = BlankSignature;
    for (int i : found) {
        s[static_cast<std::size_t>(i)] = 'X';
    }
    return s;
}

inline Point Plus(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

// The screen as the fake desktop shows it when its one window sits at the
// top-left corner, copied out in rows instead of pixel by pixel.
class WindowScreen : public platform::Screen {
  public:
    WindowScreen(platform::FakeDesktop& desk, const WindowId& window)
        : desk_(desk), window_(window) {}
    Image Capture(const Rect& r) override {
        const Image* picture = desk_.Pixels(window_);
        if (!picture) {
            return desk_.Capture(r);
        }
        if (r == Rect{0, 0, picture->width() - 1, picture->height() - 1}) {
            return *picture;
        }
        return CropBitmap(*picture, r);
    }
    // The whole window into the scan's own picture, reusing its memory, as the
    // real captures do every frame.
    void CaptureInto(const Rect& r, Image& out) override {
        const Image* picture = desk_.Pixels(window_);
        if (!picture || r != Rect{0, 0, picture->width() - 1, picture->height() - 1}) {
            out = Capture(r);
            return;
        }
        out.Reshape(picture->width(), picture->height());
        std::memcpy(out.data(), picture->data(), picture->byteCount());
    }
    void DrawFrameOnWindow(WindowId window, const Rect& rect, Colour pen) override {
        desk_.DrawFrameOnWindow(window, rect, pen);
    }

  private:
    platform::FakeDesktop& desk_;
    const WindowId& window_;
};

// Every template number the scans of this program asked the pack for.
inline std::set<int>& AskedTemplates() {
    static std::set<int> asked;
    return asked;
}

// After the last test: every number the recognition code searched for is in
// the template catalogue (or is a piece game's sample sheet), so the pack
// tools know its size and place.
class AskedTemplatesAreKnown : public ::testing::Environment {
  public:
    void TearDown() override {
        std::set<int> sheets;
        for (const SampleSheet& sheet : skin::PieceSheets()) {
            sheets.insert(sheet.number);
        }
        for (const int number : AskedTemplates()) {
            EXPECT_TRUE(FindKnownTemplate(number) || sheets.count(number))
                << "template " << number << " is searched for but not in KnownTemplates";
        }
    }
};
inline ::testing::Environment* const kAskedTemplatesCheck =
    ::testing::AddGlobalTestEnvironment(new AskedTemplatesAreKnown);

class ScanTest : public ::testing::Test {
  protected:
    ScanTest() {
        ctx.Templates.SetFolder(DefaultPackFolder());
        game.questionsLoaded = true;
        ConnectReaders(game);
    }
    ~ScanTest() override {
        AskedTemplates().insert(ctx.Templates.asked().begin(), ctx.Templates.asked().end());
    }

    // Shows the composed screen as the only browser window, in place of the last.
    Image Show(const ScreenSpec& spec) {
        // Its own pack, so the pack of the scan records only the scan's searches.
        Image picture = ComposeScreen(composerPack, spec);
        ShowPicture(picture);
        return picture;
    }

    void ShowPicture(const Image& picture) {
        if (window != kNoWindow) {
            desk.RemoveWindow(window);
        }
        platform::WindowInfo info;
        info.className = "velmora-practice";
        info.title = "Practice";
        // The capture takes the outer rectangle's right and bottom edges too.
        info.width = picture.width() - 1;
        info.height = picture.height() - 1;
        info.visible = true;
        window = desk.AddWindow(info, picture);
    }

    // Scans as the monitor's ticks would until the game is located, at most
    // once per search sector.
    std::string ScanUntilLocated() {
        std::string signature = BlankSignature;
        for (int tick = 0; tick < 6; ++tick) {
            desk.AdvanceMs(500);
            signature = game.ScanScreen();
            if (ctx.GameLocated) {
                break;
            }
        }
        return signature;
    }

    Point Origin() const { return {game.originX, game.originY}; }

    platform::FakeDesktop desk{1600, 1000};
    TemplatePack composerPack{DefaultPackFolder()};
    Context ctx;
    WindowId window = kNoWindow;
    WindowScreen screen{desk, window};
    GameScreen game{ctx, desk, screen, desk, desk};
};
