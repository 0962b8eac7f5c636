#pragma once
// The program's single view of the game: which browser window shows it, where
// the game area lies inside that window, and the probe rectangles every
// screen element is searched in. One instance lives as long as the main dialog.

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/input.h"
#include "platform/screen_access.h"
#include "screen/mouse_input.h"
#include "screen/scan_slots.h"
#include "state/context.h"

class TextRecog;

constexpr int kProbeCount = 39;

class GameScreen {
  public:
    GameScreen(Context& ctx, platform::Desktop& desktop, platform::Screen& screen,
               platform::Input& input, platform::Clock& clock);
    virtual ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // --- state
    WindowId gameWindow = kNoWindow;
    // Written by the data update thread, read by the scan on the dialog's thread.
    std::atomic<bool> questionsLoaded{false};
    // Learning from the player's play: scans run before any question is loaded.
    bool scanWithoutQuestions = false;
    // Where the scene list and the question file are read, with its final
    // '/'; the executable's folder until the program chooses its data folder.
    std::string dataFolder;
    int originX = 0;
    int originY = 0;
    std::array<Rect, kProbeCount> ProbeRects{};

    // --- the game window
    // Reads <folder>/questions.txt into the context's question list.
    bool LoadQuestions(const std::string& folder);

    bool IsWindowKnown() const { return gameWindow != kNoWindow; }
    bool IsLocated() const;
    // Located, the foreground window, and shown (not minimised or hidden).
    bool IsGameInFront();
    bool BringGameToFront();
    bool IsPrimaryButtonDown();
    // Screen point `screen` in game window coordinates, when the game window
    // is the one shown there; empty for any other window or none chosen.
    std::optional<Point> GameWindowPointAt(Point screen);
    // Shown (visible, not minimised, on the current desktop), titled, large
    // enough top-level windows that take clicks, in Z order, topmost first.
    std::vector<platform::WindowInfo> EnumerateCandidateWindows();
    bool FindGameWindow();
    // One locate step: find the window, capture it, find and classify the game.
    bool LocateGameArea();
    // The browser device scale in percent (125, 150, 200) at which the game
    // was seen while the locate step could not find it at 100 %; 0 when the
    // game is found, no window is known, or it was seen at no such scale.
    int DetectedScalePercent() const { return detectedScalePercent_; }
    void SetProbeRects();
    // Ctrl+0 to a browser window; clears ZoomResetPending either way.
    void ResetBrowserZoom();
    // Resizes a Chromium-family window so that its page area is the game's size.
    void CorrectBrowserSize();

    // --- snapshots for the status panel
    void CaptureFocus(int x1, int y1, int x2, int y2);
    void CaptureCursorArea();
    void SnapshotPresentProbes(const std::string& signature);

    // --- capture and searches on the game window
    // Replaces WindowCapture with the window's outer rectangle, right and bottom
    // edges included, cut to its top-left 8192 x 8192 pixels (logged once per
    // window size); a vanished window, or one whose capture finds no memory,
    // leaves an empty capture. A window reaching beyond the monitors is
    // logged once per place and size; what no monitor shows reads black.
    void RefreshWindowCapture(WindowId window);
    // The desktop window copies from the live screen (screen coordinates);
    // any other window cuts from WindowCapture (window coordinates).
    Image CaptureRegion(WindowId window, const Rect& rect);
    std::optional<Point> FindTemplateInRegion(WindowId window, int number, const Rect& rect,
                                              bool drawMatch = false, bool drawRect = false);
    std::optional<Point> FindBitmapInRegion(WindowId window, const Image& tmpl, const Rect& rect,
                                            bool drawMatch = false, bool drawRect = false);
    std::optional<Point> FindTemplateFuzzyInRegion(WindowId window, int number, const Rect& rect,
                                                   bool drawMatch, bool drawRect, int percent);
    int CountColour(WindowId window, Colour colour, const Rect& rect, int tolerance);
    std::uint32_t RegionHash(WindowId window, const Rect& rect, bool drawRect = false);
    std::string RegionSceneId(const Rect& rect);
    std::string RegionFingerprint(const Rect& rect, Colour colour);
    std::string SliceColourCounts(const Rect& rect, Colour colour, int tolerance);
    void DrawFrameOnWindow(WindowId window, const Rect& rect);
    // 0 <= x < W and 0 <= y < H of the window's outer rectangle.
    bool PointInWindow(WindowId window, int x, int y);

    // The anchor test of the game frame at (ax, ay), counting with the
    // current MatchTolerance.
    bool AnchorTest(int ax, int ay);
    // The search rectangle of the current SearchSector in a W x H window.
    Rect SectorRect(int width, int height) const;

    // --- element probes and the screen scan (recognition/): each probe
    // answers 'X' (found) or '.' and leaves MatchTolerance at 0.
    char ProbeMarker();
    char ProbeTile();
    char ProbeConfirmButton();
    char ProbeMainButton();
    char ProbeOkButton();
    char ProbeBlueStrip();
    char ProbeDialogOk();
    char ProbeContinueButton();
    char ProbeFrameEdgeFrom23();
    char ProbeMiniGameMark();
    char ProbeMenuButton();
    char ProbeLetterO();
    // One scan: locate, probe, read; the 39-character signature.
    std::string ScanScreen();
    // The phase readers the scan hands over to; an empty slot does nothing.
    ScanSlots slots;

    // --- readers of numbers and item names (text/), on WindowCapture at
    // the current origin
    // The end-of-round tokens and score beside the dialog's stripes, or from
    // its centre when that reads 0; 0 when nothing can be read.
    int ReadRoundTokens();
    int ReadRoundScore();
    // Refills ObjectNames from the item bar of a hidden-object scene.
    void ReadItemList();
    // The glyph reader of the number readers, reading WindowCapture through
    // the letter table of the template pack's folder.
    TextRecog& textRecog();

    Mouse& mouse() { return mouse_; }
    platform::Clock& clock() { return clock_; }
    Context& context() { return ctx_; }

  private:
    bool OriginSet() const { return originX != 0 || originY != 0; }
    std::optional<Point> FoundWithPens(WindowId window, const Image& tmpl, const Rect& rect,
                                       std::optional<Point> found, bool drawMatch, bool drawRect);
    void NextSearchSector();
    bool ClassifyScreen(const Rect& searchRect);
    void LocateFailed();
    // Looks for the game at a scaled size in the current capture, at most
    // once every kScaleCheckPeriodMs (kScaleCheckIdlePeriodMs once a window
    // watched for kScaleCheckEagerMs shows none), and logs the fix once per
    // new scale. screenAnchors: the screens' own marks count too, not only
    // the frame and its home icon.
    void CheckDeviceScale(std::uint32_t nowMs, const std::string& className, bool screenAnchors);

    Context& ctx_;
    platform::Desktop& desktop_;
    platform::Screen& screen_;
    platform::Input& input_;
    platform::Clock& clock_;
    Mouse mouse_;
    // Made by the text layer on first use; shared_ptr so that this layer
    // never needs the reader's full type.
    std::shared_ptr<TextRecog> textRecog_;
    // The last fuzzy search of the window capture: the same template over
    // the same pixels finds the same place, and most ticks see a still page.
    struct FuzzyMemo {
        Image tmpl;
        int tolerance = 0;
        int percent = 0;
        Rect rect{};
        Image region;
        std::optional<Point> found;
    };
    FuzzyMemo fuzzyMemo_;
    // The outer size of the window whose cut capture was last logged.
    Point cutCaptureLoggedFor_{};
    void NoteOffScreenPart(const Rect& outer);
    // The outer rectangle last said to reach beyond the monitors; one log
    // line per place and size.
    std::optional<Rect> offScreenLoggedFor_;
    int detectedScalePercent_ = 0;
    bool scaleChecked_ = false;
    std::uint32_t scaleCheckTickMs_ = 0;
};
