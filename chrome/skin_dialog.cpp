/*
 * Draws a skinned dialog: a picture with text lines over it, four picture buttons and an optional
 * menu bar above. Size changes end in PlaceChildren, which lays out the bar and the surface and
 * stores the text rectangles that PaintSkin and SetTextLine use. SetSkinScale rebuilds the skin,
 * the button faces and the font from their unscaled sources before placing the children again. The
 * expanded and autoplay states choose the button faces and decide whether Show Hint can be
 * pressed.
 */
#include "chrome/skin_dialog.h"

#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "chrome/scaled_picture.h"
#include "play/dialog_layout.h"

namespace {
// The body colour of the practice skin: what shows when the skin is missing.
const QColor kNoSkinColour(27, 35, 60);
// Text on that colour: over 12:1, where the skin's black would be unreadable.
const QColor kNoSkinTextColour(235, 240, 250);
} // namespace

// The skin area as a widget of its own, so a menu bar can sit above it.
class CSkinDialog::Surface : public QWidget {
  public:
    explicit Surface(CSkinDialog& dialog) : QWidget(&dialog), dialog_(dialog) {
        // The skin covers the whole area; nothing needs erasing first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override { dialog_.PaintSkin(*this); }

  private:
    CSkinDialog& dialog_;
};

std::optional<QRect> TextLineRect(int line, int w, int h) {
    // (left, top, right, bottom), both edges included.
    switch (line) {
    case 0:
        return QRect(QPoint(9, h - 19), QPoint(w - 75, h - 2));
    case 1:
        return QRect(QPoint(w - 59, h - 19), QPoint(w, h - 4));
    case 2:
        return QRect(QPoint(w - 218, h - 132), QPoint(w - 116, h - 119));
    case 3:
        return QRect(QPoint(w - 115, h - 132), QPoint(w - 5, h - 119));
    case 4:
        return QRect(QPoint(w - 218, h - 121), QPoint(w - 5, h - 106));
    default:
        return std::nullopt;
    }
}

// Members initialise in the order of their declaration, whatever this list says: skin_ has to be
// declared before scaledSkin_, and surface_ before the buttons that take it as parent.
CSkinDialog::CSkinDialog(SkinPack& pack, QWidget* parent)
    : QDialog(parent), pack_(pack), skin_(pack.Picture(kSkinBitmap)), scaledSkin_(skin_),
      surface_(new Surface(*this)), autoPlay_(QStringLiteral("AutoPlay"), surface_),
      playHint_(QStringLiteral("Play Hint"), surface_),
      showHint_(QStringLiteral("Show Hint"), surface_),
      collapse_(QStringLiteral("Collapse"), surface_) {
    // Attach copies isDefault into the hover state, so the flag is set first. SetFaces then clears
    // that state, which is why showHint_ is attached again further down.
    showHint_.setDefault(true);
    for (CBitmapBtn* b : {&autoPlay_, &playHint_, &showHint_, &collapse_}) {
        b->Attach();
    }
    ShowAutoPlayState(false);
    SetFaces(playHint_, kPlayHintFaces);
    SetFaces(showHint_, kShowHintFaces);
    ShowExpandedState(true);
    // The default button keeps its hover face until the mouse has passed.
    showHint_.Attach();
    // Arial 10 points at 96 pixels per inch: 13 pixels high on every screen.
    CreateTextFont(QStringLiteral("Arial"), 10, false, false);
    connect(&collapse_, &QPushButton::clicked, this, &CSkinDialog::ToggleCollapse);
}

QWidget& CSkinDialog::clientArea() {
    return *surface_;
}

// Takes ownership of the bar and deletes the previous one; null removes the bar. The skin area
// keeps its size and the window's height changes instead: a 300 pixel surface under a 22 pixel bar
// needs a window of 322.
void CSkinDialog::SetMenuBar(QMenuBar* bar) {
    if (menuBar_ == bar) {
        return;
    }
    const QSize client = surface_->size();
    delete menuBar_;
    menuBar_ = bar;
    if (bar) {
        bar->setParent(this);
        // Kept in the window: a global menu would change the window's height.
        bar->setNativeMenuBar(false);
        // setParent hides a widget, so it must be shown again.
        bar->show();
    }
    SetClientSize(client);
}

int CSkinDialog::MenuBarHeight() const {
    return menuBar_ ? menuBar_->sizeHint().height() : 0;
}

void CSkinDialog::SetClientSize(QSize size) {
    setFixedSize(size.width(), size.height() + MenuBarHeight());
    // Called directly because Qt sends no resize event when the size is unchanged and delays it
    // while the dialog is hidden.
    PlaceChildren();
}

void CSkinDialog::PlaceChildren() {
    const int barHeight = MenuBarHeight();
    if (menuBar_) {
        menuBar_->setGeometry(0, 0, width(), barHeight);
    }
    // A window shorter than its bar gives a surface of height 0, and the text rectangles then keep
    // their last values.
    surface_->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
    if (surface_->height() > 0) {
        // The lines' places on the 96 dots-per-inch skin, then scaled with it.
        const int width96 = play::UnscalePx(surface_->width(), skinScale_);
        const int height96 = play::UnscalePx(surface_->height(), skinScale_);
        for (int i = 0; i < kTextLineCount; ++i) {
            // Dereferenced without a check: kTextLineCount must not exceed the five lines
            // TextLineRect knows.
            const QRect r = *TextLineRect(i, width96, height96);
            const Rect scaled =
                play::ScaleRect({r.left(), r.top(), r.right(), r.bottom()}, skinScale_);
            lineRects_[static_cast<std::size_t>(i)] =
                QRect(QPoint(scaled.x1, scaled.y1), QPoint(scaled.x2, scaled.y2));
        }
    }
}

CBitmapBtn& CSkinDialog::button(ButtonId id) {
    switch (id) {
    case ButtonId::AutoPlay:
        return autoPlay_;
    case ButtonId::ShowHint:
        return showHint_;
    case ButtonId::PlayHint:
        return playHint_;
    case ButtonId::Collapse:
        break;
    }
    return collapse_;
}

// SetBitmaps also clears the hover state; SetSkinScale uses ReplaceFaces so that a change of scale
// leaves it alone.
void CSkinDialog::SetFaces(CBitmapBtn& b, const FaceSet& faces) {
    b.SetBitmaps(ScaledPicture(faces.normal), ScaledPicture(faces.hover),
                 ScaledPicture(faces.pressed), ScaledPicture(faces.disabled));
}

// The cache is keyed by picture number alone, so it must be emptied whenever skinScale_ or
// pictureRatio_ changes, as SetSkinScale does. A null picture is cached too and isn't requested
// again.
QImage CSkinDialog::ScaledPicture(int number) {
    if (auto it = scaledPictures_.find(number); it != scaledPictures_.end()) {
        return it->second;
    }
    QImage scaled = ScalePicture(pack_.Picture(number), skinScale_, pictureRatio_);
    scaledPictures_.emplace(number, scaled);
    return scaled;
}

// Leaves the window's size to the caller. Scale and ratio are set and the cache cleared before any
// face is fetched, or old sizes would come back. A factor of zero or less counts as 1.
void CSkinDialog::SetSkinScale(double factor) {
    skinScale_ = factor > 0 ? factor : 1.0;
    pictureRatio_ = devicePixelRatioF();
    // Scaled from the original each time, so repeated changes don't add blur.
    scaledSkin_ = ScalePicture(skin_, skinScale_, pictureRatio_);
    scaledPictures_.clear();
    const auto rescale = [this](CBitmapBtn& b, const FaceSet& faces) {
        b.ReplaceFaces(ScaledPicture(faces.normal), ScaledPicture(faces.hover),
                       ScaledPicture(faces.pressed), ScaledPicture(faces.disabled));
    };
    rescale(autoPlay_, autoPlayShown_ ? kAutoPlayOnFaces : kAutoPlayOffFaces);
    rescale(playHint_, kPlayHintFaces);
    rescale(showHint_, kShowHintFaces);
    rescale(collapse_, expanded_ ? kExpandedFaces : kCollapsedFaces);
    CreateTextFont(font_ ? font_->family() : QStringLiteral("Arial"), fontPoints_,
                   font_ && font_->bold(), font_ && font_->italic());
    PlaceChildren();
}

int CSkinDialog::CollapseHeight() const {
    return play::ScalePx(kCollapseHeightPx, skinScale_);
}

// An index out of range changes nothing and returns false. With redraw false the text is stored
// and appears at the next paint.
bool CSkinDialog::SetTextLine(int line, const QString& text, bool redraw) {
    if (line < 0 || line >= kTextLineCount) {
        return false;
    }
    lines_[static_cast<std::size_t>(line)] = text;
    if (redraw) {
        surface_->update(lineRects_[static_cast<std::size_t>(line)]);
    }
    return true;
}

QString CSkinDialog::TextLine(int line) const {
    if (line < 0 || line >= kTextLineCount) {
        return {};
    }
    return lines_[static_cast<std::size_t>(line)];
}

void CSkinDialog::ShowAutoPlayState(bool on) {
    autoPlayShown_ = on;
    SetFaces(autoPlay_, on ? kAutoPlayOnFaces : kAutoPlayOffFaces);
    // Show Hint needs autoplay off and the dialog expanded; ToggleCollapse applies the same rule.
    showHint_.setEnabled(!on && expanded_);
    playHint_.setEnabled(!on);
    surface_->update();
}

// Changes only the picture on the button; expanded_ itself is flipped by ToggleCollapse.
void CSkinDialog::ShowExpandedState(bool expanded) {
    SetFaces(collapse_, expanded ? kExpandedFaces : kCollapsedFaces);
    surface_->update();
}

void CSkinDialog::SetButtonsEnabled(bool enabled) {
    for (CBitmapBtn* b : {&autoPlay_, &playHint_, &showHint_, &collapse_}) {
        b->setEnabled(enabled);
    }
}

// The size is set in pixels so that the text follows the skin's scale and not the screen's dpi: 12
// points become 16 pixels before scaling. The points are kept because SetSkinScale rebuilds the
// font from them.
void CSkinDialog::CreateTextFont(const QString& face, int points, bool bold, bool italic) {
    fontPoints_ = points;
    auto font = std::make_unique<QFont>(face);
    font->setPixelSize(
        play::ScalePx(static_cast<int>(std::lround(points * 96.0 / 72.0)), skinScale_));
    font->setWeight(bold ? QFont::Bold : QFont::Normal);
    font->setItalic(italic);
    font->setUnderline(false);
    font->setStrikeOut(false);
    font_ = std::move(font);
    surface_->update();
}

void CSkinDialog::ToggleCollapse() {
    // expanded_ holds the old state until the end of this method. With a collapse height of 100,
    // collapsing moves a button from y 460 to 360 and shortens the window by 100, so the buttons
    // keep their distance from the bottom edge.
    const int shift = expanded_ ? -CollapseHeight() : CollapseHeight();
    if (collapsible_) {
        collapsible_->setVisible(!expanded_);
    }
    for (CBitmapBtn* b : {&autoPlay_, &playHint_, &showHint_, &collapse_}) {
        b->move(b->x(), b->y() + shift);
    }
    setFixedSize(width(), height() + shift);
    PlaceChildren();
    if (expanded_) {
        showHint_.setEnabled(false);
        collapse_.setText(QStringLiteral("Expand"));
    } else {
        showHint_.setEnabled(!autoPlayShown_);
        collapse_.setText(QStringLiteral("Collapse"));
    }
    // Flipped before the queued repaint runs, so PaintSkin picks the skin offset for the new
    // state.
    expanded_ = !expanded_;
    ShowExpandedState(expanded_);
}

void CSkinDialog::PaintSkin(QWidget& area) {
    QPainter painter(&area);
    const QRect client = area.rect();
    if (scaledSkin_.isNull()) {
        painter.fillRect(client, kNoSkinColour);
    } else {
        // Collapsed, the window shows the lower part of the skin. The skin
        // was scaled for this ratio: the copy is 1:1 in device pixels.
        const qreal ratio = scaledSkin_.devicePixelRatio();
        // The source rectangle is in the picture's device pixels: a collapse height of 100 at
        // ratio 1.25 skips 125 rows.
        const qreal sourceY = expanded_ ? 0 : std::round(CollapseHeight() * ratio);
        // The surface is marked opaque, so whatever the skin doesn't cover has to be filled here.
        painter.fillRect(client, kNoSkinColour);
        painter.drawImage(QRectF(client), scaledSkin_,
                          QRectF(0, sourceY, std::round(client.width() * ratio),
                                 std::round(client.height() * ratio)));
    }
    // font_ must exist by the first paint; the constructor creates it.
    painter.setFont(*font_);
    painter.setPen(scaledSkin_.isNull() ? kNoSkinTextColour : QColor(Qt::black));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        painter.drawText(lineRects_[i], Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         lines_[i]);
    }
}

void CSkinDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // PlaceChildren moves only child widgets and never resizes the dialog, so this can't recurse.
    PlaceChildren();
}
