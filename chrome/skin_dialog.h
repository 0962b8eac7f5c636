#pragma once
// CSkinDialog: a dialog whose client area is one skin picture, with four
// picture buttons, five text lines drawn onto the skin, and a collapsed state
// that hides the upper part of the skin.

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "chrome/bitmap_btn.h"
#include "chrome/skin_pack.h"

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
    // The text lines' font: points at a fixed 96 pixels per inch.
    void CreateTextFont(const QString& face, int points, bool bold, bool italic);

    bool expanded() const { return expanded_; }
    bool autoPlayShown() const { return autoPlayShown_; }
    CBitmapBtn& button(ButtonId id);
    const QImage& skin() const { return skin_; }
    SkinPack& pack() { return pack_; }

    // The collapse command: hides or shows the panel above the buttons and
    // moves the buttons and the window's bottom edge by 232 pixels.
    void ToggleCollapse();

  protected:
    // The widget hidden while collapsed (the status panel); may be null.
    void SetCollapsiblePanel(QWidget* panel) { collapsible_ = panel; }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void SetFaces(CBitmapBtn& button, const FaceSet& faces);

    SkinPack& pack_;
    QImage skin_;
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
