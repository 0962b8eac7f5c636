#pragma once
// CSkinDialog: a dialog whose client area is one skin picture, with four
// picture buttons, five text lines drawn onto the skin, and a collapsed state
// that hides the upper part of the skin. A menu bar, when set, sits above the
// skin area, outside it, as a menu sits outside a window's client area.
// On a screen above 96 dots per inch the whole skin is drawn at one factor:
// the picture, the faces, the text lines and their places, the collapse step.

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <map>
#include <memory>
#include <optional>

#include "chrome/bitmap_btn.h"
#include "chrome/skin_pack.h"

class QMenuBar;

// The skin's numbers and the geometry its pictures are drawn for.
constexpr int kSkinBitmap = 156;
constexpr int kCollapseHeightPx = 232;
constexpr int kTextLineCount = 5;
// Button control ids, for the command routing of the dialog.
enum class ButtonId { AutoPlay = 1003, ShowHint = 1004, PlayHint = 1005, Collapse = 1006 };

// The face numbers of one button state: normal, hover, pressed, disabled.
struct FaceSet {
    int normal;
    int hover;
    int pressed;
    int disabled;
};
inline constexpr FaceSet kAutoPlayOffFaces{150, 151, 152, 164};
inline constexpr FaceSet kAutoPlayOnFaces{153, 154, 155, 159};
inline constexpr FaceSet kPlayHintFaces{144, 145, 146, 162};
inline constexpr FaceSet kShowHintFaces{147, 148, 149, 163};
inline constexpr FaceSet kExpandedFaces{138, 139, 140, 160};
inline constexpr FaceSet kCollapsedFaces{141, 142, 143, 161};

// Line 0 status, 1 clock, 2 rounds, 3 high score, 4 tokens: the rectangle of
// a line (both edges included) for a client area of widthPx x heightPx,
// measured from the bottom so it follows the strip when the dialog collapses.
// Null for a line number outside 0..4.
std::optional<QRect> TextLineRect(int line, int widthPx, int heightPx);

class CSkinDialog : public QDialog {
    Q_OBJECT
  public:
    // pack: where the skin and the faces are read; it outlives the dialog.
    CSkinDialog(SkinPack& pack, QWidget* parent = nullptr);

    // Line 0 to 4: stores the text and, with redraw, repaints the line.
    // Any other line: false, nothing changes.
    bool SetTextLine(int line, const QString& text, bool redraw);
    QString TextLine(int line) const;
    // On: the AutoPlay button shows its STOP faces, Show Hint and Play Hint
    // are disabled. Off: AUTOPLAY faces, Play Hint enabled, Show Hint enabled
    // only while expanded.
    virtual void ShowAutoPlayState(bool on);
    // The Collapse button's faces: COLLAPSE while expanded, EXPAND collapsed.
    virtual void ShowExpandedState(bool expanded);
    // All four buttons at once, e.g. while the data files are refreshed.
    void SetButtonsEnabled(bool enabled);
    // The text lines' font: points at a fixed 96 pixels per inch, times the
    // skin's factor.
    void CreateTextFont(const QString& face, int points, bool bold, bool italic);
    // Draws the skin, the faces and the text lines at factor (1 at 96 dots per
    // inch) on the window's present device pixel ratio: the pictures are
    // scaled smoothly here, once, and the lines are placed anew. The caller
    // places the buttons and sizes the skin area (SetClientSize) to match.
    void SetSkinScale(double factor);
    double skinScale() const { return skinScale_; }

    // The skin area: buttons, panel and text lines are placed in its
    // coordinates, and it is the skin's size at 96 dots per inch.
    QWidget& clientArea();
    // Puts bar above the skin area (the dialog takes ownership); the window
    // grows by the bar's height. Null removes the bar.
    void SetMenuBar(QMenuBar* bar);
    // The bar set by SetMenuBar; null when there is none.
    QMenuBar* menuBar() const { return menuBar_; }
    // Height of the menu bar in pixels; 0 without one.
    int MenuBarHeight() const;
    // Fixes the window's size so that the skin area is exactly size.
    void SetClientSize(QSize size);

    bool expanded() const { return expanded_; }
    bool autoPlayShown() const { return autoPlayShown_; }
    CBitmapBtn& button(ButtonId id);
    const QImage& skin() const { return skin_; }
    SkinPack& pack() { return pack_; }

    // The skin as drawn: scaled by skinScale() and tagged with the device
    // pixel ratio it was made for. The skin itself at a factor of 1.
    const QImage& scaledSkin() const { return scaledSkin_; }
    // Pixels the collapse takes off: 232 at the skin's factor.
    int CollapseHeight() const;

    // The collapse command: hides or shows the panel above the buttons and
    // moves the buttons and the window's bottom edge by CollapseHeight().
    void ToggleCollapse();

  protected:
    // The widget hidden while collapsed (the status panel); may be null.
    void SetCollapsiblePanel(QWidget* panel) { collapsible_ = panel; }
    void resizeEvent(QResizeEvent* event) override;

  private:
    class Surface;
    friend class Surface;
    void SetFaces(CBitmapBtn& button, const FaceSet& faces);
    // Picture number at the skin's factor, scaled once per factor.
    QImage ScaledPicture(int number);
    // Draws the skin and the text lines on the skin area.
    void PaintSkin(QWidget& area);
    void PlaceChildren();

    SkinPack& pack_;
    QImage skin_;
    double skinScale_ = 1.0;
    qreal pictureRatio_ = 1.0;
    QImage scaledSkin_;
    std::map<int, QImage> scaledPictures_;
    // The font's points and style, kept to make it again at a new factor.
    int fontPoints_ = 10;
    // Declared before the buttons: they are its children.
    QWidget* surface_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    CBitmapBtn autoPlay_;
    CBitmapBtn playHint_;
    CBitmapBtn showHint_;
    CBitmapBtn collapse_;
    std::unique_ptr<QFont> font_;
    std::array<QString, kTextLineCount> lines_;
    std::array<QRect, kTextLineCount> lineRects_{};
    bool expanded_ = true;
    bool autoPlayShown_ = false;
    QWidget* collapsible_ = nullptr;
};
