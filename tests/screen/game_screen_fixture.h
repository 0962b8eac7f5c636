#pragma once
// A game screen on the fake desktop with a throwaway template pack: noise
// templates stand in for the numbered game pictures.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "screen/game_screen.h"
#include "screen/image/bitmap_file.h"
#include "screen/image/template_catalogue.h"
#include "tests/util/test_support.h"

// A picture nobody else has: noise seeded by its number, at the size the
// pack expects of that number (9 x 9 for a number it does not know).
inline Image NoiseTemplate(int number) {
    const TemplateInfo* known = FindKnownTemplate(number);
    const int width = known ? known->widthPx : 9;
    const int height = known ? known->heightPx : 9;
    Image image(width, height);
    std::uint32_t s = 0x9E3779B9u * static_cast<std::uint32_t>(number + 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            s = s * 1664525u + 1013904223u;
            image.setPixel(x, y, s >> 8 & 0xFFFFFF);
        }
    }
    return image;
}

// Pastes `picture` with its centre (left + w/2, top + h/2) at `centre`.
inline void PasteCentred(Image& target, const Image& picture, Point centre) {
    const int left = centre.x - picture.width() / 2;
    const int top = centre.y - picture.height() / 2;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (target.contains(left + x, top + y)) {
                target.setPixel(left + x, top + y, picture.pixel(x, y));
            }
        }
    }
}

inline void FillRect(Image& target, const Rect& r, Colour colour) {
    for (int y = r.y1; y <= r.y2; ++y) {
        for (int x = r.x1; x <= r.x2; ++x) {
            if (target.contains(x, y)) {
                target.setPixel(x, y, colour);
            }
        }
    }
}

constexpr Colour kWindowGrey = 0x808080;

// The window rules are the window system's data, so these tests name the
// windows the way the rules of this build know them: a Chromium browser, a
// Firefox one, and helper windows that are never candidates.
#ifdef VELMORA_WIN32_WINDOW_RULES
inline constexpr const char* kChromiumClass = "Chrome_WidgetWin_1";
inline constexpr const char* kFirefoxClass = "MozillaWindowClass";
inline std::vector<platform::WindowInfo> HelperWindows(const platform::WindowInfo& like) {
    std::vector<platform::WindowInfo> out;
    for (const char* cls : {"Shell_TrayWnd", "Progman", "WorkerW", "tooltips_class32", "#32770"}) {
        out.push_back(like);
        out.back().className = cls;
    }
    return out;
}
#else
inline constexpr const char* kChromiumClass = "Chromium";
inline constexpr const char* kFirefoxClass = "firefox";
inline std::vector<platform::WindowInfo> HelperWindows(const platform::WindowInfo& like) {
    using platform::WindowType;
    std::vector<platform::WindowInfo> out;
    for (WindowType t :
         {WindowType::Dock, WindowType::Desktop, WindowType::Menu, WindowType::Tooltip,
          WindowType::Notification, WindowType::Splash, WindowType::Toolbar}) {
        out.push_back(like);
        out.back().type = t;
    }
    return out;
}
#endif

class GameScreenTest : public ::testing::Test {
  protected:
    GameScreenTest() {
        std::filesystem::create_directories(temp.File("templates"));
        ctx.Templates.SetFolder(temp.File(""));
        game = std::make_unique<GameScreen>(ctx, desk, desk, desk, desk);
    }

    // Writes template `number` to the pack and returns its picture.
    Image AddTemplate(int number) {
        Image t = NoiseTemplate(number);
        EXPECT_TRUE(SaveBitmapFile(t, temp.File("templates/" + std::to_string(number) + ".bmp")));
        return t;
    }

    static platform::WindowInfo Browser(int width = 1000, int height = 800,
                                        const char* cls = kChromiumClass) {
        platform::WindowInfo w;
        w.className = cls;
        w.title = "Game - Chromium";
        w.origin = {100, 50};
        w.width = width;
        w.height = height;
        w.visible = true;
        return w;
    }

    // A browser window on top whose picture shows `number` centred at `at`.
    WindowId AddGameWindow(int number, Point at) {
        Image pixels(1000, 800);
        pixels.fill(kWindowGrey);
        PasteCentred(pixels, AddTemplate(number), at);
        return desk.AddWindow(Browser(), pixels);
    }

    LogCatcher quiet; // missing-template lines of the sparse test packs
    TempFolder temp;
    platform::FakeDesktop desk{1600, 1200};
    Context ctx;
    std::unique_ptr<GameScreen> game;
};
