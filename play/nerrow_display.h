#pragma once
// The status panel's model (play::NerrowDisplay, behind the front end's panel
// widget): the last signature, the hint markers with their blinking and
// ageing, the choice of icon, thumbnail or magnifier, and a renderer of the
// panel into an Image that the widget shows as it is. No toolkit here.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "state/context.h"

namespace play {

// Marker and picture numbers of the panel.
constexpr int kMarkerTriangle = 128;  // bitmap 158: red triangle pointing down, 23 x 23
constexpr int kMarkerDot = 130;       // bitmap 295: red dot, 23 x 23
constexpr int kPictureContinue = 131; // bitmap 291: the game's Continue button, 85 x 21

// The panel lies at this point of the dialog and of its skin.
constexpr Point kPanelSkinOrigin{8, 11};
// The panel's size on a 96 dots-per-inch screen.
constexpr int kPanelWidth = 212;
constexpr int kPanelHeight = 177;
// Where the thumbnail and the magnifier are drawn, and their largest size.
constexpr Point kThumbnailOrigin{1, 6};
constexpr int kThumbnailMaxWidth = 210;
constexpr int kThumbnailMaxHeight = 160;
// More valid markers than this are drawn as dots.
constexpr int kMaxTriangleMarkers = 12;
// Paints after which a blinking hint is cleared.
constexpr int kBlinkPaints = 5;

// The pictures the panel draws, as the skin pack supplies them.
struct PanelPictures {
    Image skin;           // 156: the whole dialog skin, 227 x 328
    Image triangle;       // 158
    Image dot;            // 295
    Image continueButton; // 291
};

// What one paint draws, in drawing order.
struct PanelPaint {
    bool signatureEmpty = true; // only the background is drawn
    // The signature position whose icon is drawn, -1 when none; an icon
    // suppresses the thumbnail even when its snapshot is empty.
    int iconPosition = -1;
    Point iconAt{0, 0};
    // The thumbnail rectangle (x1, y1 at kThumbnailOrigin), when drawn.
    bool thumbnail = false;
    Rect thumbnailRect{};
    bool magnifier = false;
    int markerStyle = kMarkerTriangle;
    // Top-left corners of the markers drawn at this paint.
    std::vector<Point> markerCorners;
};

// A picture scaled for the thumbnail and kept while the picture stays the
// same, so a repaint between two scans scales nothing.
class StretchedPicture {
  public:
    // Draws as DrawTransparentStretched does; scales again only when the
    // picture's pixels or the size differ from the last call's.
    void Draw(Image& target, const Image& picture, Point topLeft, int width, int height);

  private:
    Image source_;
    Image scaled_;
    std::vector<std::uint8_t> opaque_; // per scaled pixel: 1 where it is drawn
};

class NerrowDisplay {
  public:
    using Repaint = std::function<void()>;

    // Reads the scan's snapshots, FocusRect, TargetPoints, CursorZoomActive
    // and AlwaysHint from ctx, which must outlive the panel.
    explicit NerrowDisplay(Context& ctx);

    // Called whenever the panel should be painted again.
    void SetRepaint(Repaint repaint) { repaint_ = std::move(repaint); }

    // Stores the signature and asks for a repaint. A signature that is not
    // kSignatureLength long is kept out with a log line: the panel goes on
    // showing the previous one.
    void SetSignature(const std::string& signature);
    // Turns the list's first action into markers (an empty list clears them)
    // and asks for a repaint. Targets (37, 38) land on the thumbnail; an
    // element action k below kSignatureLength on its position-table entry;
    // any other code, or a FocusRect without pixels, leaves no marker and
    // writes a log line.
    void ShowHintMarkers(const ActionList& list);
    // One paint: decides what is drawn and ages the markers (blink phase,
    // blink count, clearing).
    PanelPaint Paint();
    // Paint() drawn into a new width x height picture.
    Image PaintImage(const PanelPictures& pictures, int width = kPanelWidth,
                     int height = kPanelHeight);

    const std::string& signature() const { return signature_; }
    const std::array<Point, kTargetSlots>& markers() const { return markers_; }
    int markerStyle() const { return markerStyle_; }
    bool blinkPhase() const { return blinkPhase_; }
    int blinkCount() const { return blinkCount_; }

  private:
    void AskRepaint();

    Context& ctx_;
    Repaint repaint_;
    std::string signature_;
    int markerStyle_ = kMarkerTriangle;
    std::array<Point, kTargetSlots> markers_;
    std::array<Point, kTargetSlots> previousMarkers_;
    bool blinkPhase_ = false;
    int blinkCount_ = 0;
    StretchedPicture thumbnail_;
};

// Where the marker of element action k and the icon of signature position k
// are placed (panel pixels); (-1, -1) for k outside 0..38.
Point PanelPosition(int k);

// Draws `paint` with the pictures and the context's snapshots into a
// width x height picture, starting from the skin's area at kPanelSkinOrigin.
// A thumbnail cache, when given, spares scaling an unchanged FocusSnapshot.
Image RenderPanel(const PanelPaint& paint, const PanelPictures& pictures, const Context& ctx,
                  int width = kPanelWidth, int height = kPanelHeight,
                  StretchedPicture* thumbnail = nullptr);

// Pure white (0xFFFFFF) pixels of a picture leave the target as it was.
// Pixels falling outside the target are clipped.
void DrawTransparent(Image& target, const Image& picture, Point topLeft);
// The same with the picture smoothly scaled (box averaging) to width x height;
// a target pixel stays as it was where at least half of the picture pixels
// it covers are pure white.
void DrawTransparentStretched(Image& target, const Image& picture, Point topLeft, int width,
                              int height);

} // namespace play
