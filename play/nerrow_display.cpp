/*
 * Keeps the state of the hint panel and draws it. SetSignature and ShowHintMarkers store what to
 * show and ask for a repaint; Paint turns that into a PanelPaint, and RenderPanel draws it over a
 * piece of the skin. PaintImage joins the two steps. Paint also advances the blinking and expires
 * markers, so calling it is not a plain query. Pictures are drawn with pure white as transparent,
 * and StretchedPicture keeps its last scaled result for reuse.
 */
#include "play/nerrow_display.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "screen/image/bitmap_ops.h"
#include "state/signature.h"
#include "util/log.h"

namespace play {

namespace {

const Logger kLog("panel");

// The first and last signature positions whose icon stands for the screen.
constexpr int kFirstIconPosition = 12;
constexpr int kLastIconPosition = 27;
// Positions whose icon is shown only when the hint points at them.
constexpr std::array<int, 3> kHintedIconPositions = {27, 28, 29};
// Grid of the first twelve position-table entries.
constexpr int kGridEntries = 12;
constexpr int kGridColumns = 4;
constexpr int kGridStepPx = 16;
constexpr int kGridTopPx = 8;
// Markers are drawn centred on their point.
constexpr int kTriangleOffsetPx = 12;
constexpr int kDotOffsetPx = 10;

bool Valid(Point p) {
    return p.x >= 0 && p.y >= 0;
}

void ClearAll(std::array<Point, kTargetSlots>& points) {
    points.fill(kNoPoint);
}

} // namespace

Point PanelPosition(int k) {
    if (k < 0 || k >= kSignatureLength) {
        return kNoPoint;
    }
    if (k < kGridEntries) {
        // Four columns to a row: k = 6 is column 2 of row 1, which gives (48, 24).
        return {(k % kGridColumns + 1) * kGridStepPx, k / kGridColumns * kGridStepPx + kGridTopPx};
    }
    if (k == kPosMarker || k == kPosFrameEdge) {
        return {60, 60};
    }
    if (k == kPosMenuButton) {
        return {61, 60};
    }
    return {60, 80};
}

NerrowDisplay::NerrowDisplay(Context& ctx) : ctx_(ctx) {
    ClearAll(markers_);
    ClearAll(previousMarkers_);
}

void NerrowDisplay::AskRepaint() {
    if (repaint_) {
        repaint_();
    }
}

void NerrowDisplay::SetSignature(const std::string& signature) {
    // Paint indexes the signature by fixed positions without checking its length, so a wrong
    // length must not get in. The old signature stays and no repaint is asked for.
    if (signature.size() != static_cast<std::size_t>(kSignatureLength)) {
        kLog.warning("a signature of " + std::to_string(signature.size()) +
                     " characters was not shown; the panel keeps the previous one");
        return;
    }
    signature_ = signature;
    AskRepaint();
}

void NerrowDisplay::ShowHintMarkers(const ActionList& list) {
    // Each hint starts the blink count again, and an empty list simply clears the markers.
    blinkCount_ = 0;
    ClearAll(markers_);
    if (!list.empty()) {
        const int code = list.front();
        markerStyle_ = kMarkerTriangle;
        if (code == ActionClickTargets || code == ActionMove) {
            const Rect& focus = ctx_.FocusRect;
            const int w = focus.width();
            const int h = focus.height();
            if (w <= 0 || h <= 0) {
                kLog.warning(
                    "the hint's targets were not marked: the focus rectangle has no pixels");
            } else {
                // The factors shrink but never enlarge: a focus twice as wide as
                // kThumbnailMaxWidth gives 0.5, a narrower one gives 1. Paint limits the
                // thumbnail's size by the same rule, and the two must agree or the markers miss
                // their targets.
                const double sx = static_cast<double>(std::min(w, kThumbnailMaxWidth)) / w;
                const double sy = static_cast<double>(std::min(h, kThumbnailMaxHeight)) / h;
                for (std::size_t k = 0; k < markers_.size(); ++k) {
                    const Point t = ctx_.TargetPoints[k];
                    if (t == kNoPoint) {
                        continue;
                    }
                    markers_[k] = {static_cast<int>((t.x - focus.x1) * sx + kThumbnailOrigin.x),
                                   static_cast<int>((t.y - focus.y1) * sy + kThumbnailOrigin.y)};
                }
            }
        } else if (code >= 0 && code < kSignatureLength) {
            // Any other code inside the signature's range is itself a position, marked at its
            // place on the panel.
            markers_[0] = PanelPosition(code);
        } else {
            kLog.warning("action " + std::to_string(code) +
                         " has no place on the panel; no marker");
        }
    }
    // A changed set of markers starts visible, while the same hint again keeps its place in the
    // blink. The comparison needs previousMarkers_ because Paint may have cleared markers_ since.
    if (markers_ != previousMarkers_) {
        blinkPhase_ = false;
    }
    previousMarkers_ = markers_;
    AskRepaint();
}

PanelPaint NerrowDisplay::Paint() {
    PanelPaint paint;
    // Nothing is shown before the first signature, and the blink does not advance either.
    if (signature_.empty()) {
        return paint;
    }
    paint.signatureEmpty = false;
    // The lowest found position wins.
    for (int i = kFirstIconPosition; i <= kLastIconPosition; ++i) {
        if (signature_[static_cast<std::size_t>(i)] == kFound) {
            paint.iconPosition = i;
            break;
        }
    }
    if (paint.iconPosition < 0) {
        for (const int i : kHintedIconPositions) {
            // The hint is recognised by its place on the panel, not by its action code.
            if (signature_[static_cast<std::size_t>(i)] == kFound &&
                markers_[0] == PanelPosition(i)) {
                paint.iconPosition = i;
                break;
            }
        }
    }
    if (paint.iconPosition >= 0) {
        paint.iconAt = PanelPosition(paint.iconPosition);
    } else {
        // Negative sizes count as 0. The edges are inclusive, so a size of 0 puts x2 one below x1,
        // or y2 one below y1.
        const int w = std::max(ctx_.FocusRect.width(), 0);
        const int h = std::max(ctx_.FocusRect.height(), 0);
        paint.thumbnail = true;
        paint.thumbnailRect = {kThumbnailOrigin.x, kThumbnailOrigin.y,
                               kThumbnailOrigin.x + std::min(w, kThumbnailMaxWidth) - 1,
                               kThumbnailOrigin.y + std::min(h, kThumbnailMaxHeight) - 1};
        paint.magnifier = ctx_.CursorZoomActive;
    }

    const auto valid = std::count_if(markers_.begin(), markers_.end(), Valid);
    // The style stays on dots until the next hint with an action sets triangles again.
    if (valid > kMaxTriangleMarkers) {
        markerStyle_ = kMarkerDot;
    }
    paint.markerStyle = markerStyle_;
    const int offset = markerStyle_ == kMarkerTriangle ? kTriangleOffsetPx : kDotOffsetPx;
    for (Point& m : markers_) {
        if (!Valid(m)) {
            continue;
        }
        // With AlwaysHint on, markers show in every other paint; with it off, the phase is
        // ignored. The magnifier hides them, but they go on ageing.
        if (!ctx_.CursorZoomActive && (!blinkPhase_ || !ctx_.AlwaysHint)) {
            paint.markerCorners.push_back({m.x - offset, m.y - offset});
        }
        // Clearing comes after the corner is recorded, so the last paint can still show the
        // marker. With AlwaysHint off that is the first paint; otherwise it is the first one that
        // finds blinkCount_ above kBlinkPaints.
        if (blinkCount_ > kBlinkPaints || !ctx_.AlwaysHint) {
            m = kNoPoint;
        }
    }
    ++blinkCount_;
    blinkPhase_ = !blinkPhase_;
    return paint;
}

// Passing thumbnail_ lets the scaled focus picture survive from one paint to the next.
Image NerrowDisplay::PaintImage(const PanelPictures& pictures, int width, int height) {
    return RenderPanel(Paint(), pictures, ctx_, width, height, &thumbnail_);
}

Image RenderPanel(const PanelPaint& paint, const PanelPictures& pictures, const Context& ctx,
                  int width, int height, StretchedPicture* thumbnail) {
    Image panel = CropBitmap(pictures.skin,
                             {kPanelSkinOrigin.x, kPanelSkinOrigin.y,
                              kPanelSkinOrigin.x + width - 1, kPanelSkinOrigin.y + height - 1});
    // Should the crop give no pixels, an image of the requested size takes its place, so the
    // drawing below still has a target.
    if (panel.empty()) {
        panel = Image(std::max(width, 0), std::max(height, 0));
    }
    if (paint.signatureEmpty) {
        return panel;
    }
    // The Continue button is drawn from its own picture; other icons come from the snapshot taken
    // for their position.
    if (paint.iconPosition == kPosContinueButton) {
        DrawTransparent(panel, pictures.continueButton, paint.iconAt);
    } else if (paint.iconPosition >= 0) {
        DrawTransparent(panel, ctx.ProbeSnapshots[static_cast<std::size_t>(paint.iconPosition)],
                        paint.iconAt);
    }
    if (paint.thumbnail) {
        // A caller that passes no cache gets a temporary one, which scales the picture anew.
        StretchedPicture once;
        (thumbnail != nullptr ? *thumbnail : once)
            .Draw(panel, ctx.FocusSnapshot, {paint.thumbnailRect.x1, paint.thumbnailRect.y1},
                  paint.thumbnailRect.width(), paint.thumbnailRect.height());
    }
    // The magnifier goes over the thumbnail from the same origin, always at the full thumbnail
    // size.
    if (paint.magnifier) {
        DrawTransparentStretched(panel, ctx.CursorSnapshot, kThumbnailOrigin, kThumbnailMaxWidth,
                                 kThumbnailMaxHeight);
    }
    // Markers are drawn last so that they lie on top.
    const Image& marker = paint.markerStyle == kMarkerDot ? pictures.dot : pictures.triangle;
    for (const Point corner : paint.markerCorners) {
        DrawTransparent(panel, marker, corner);
    }
    return panel;
}

namespace {

bool IsWhite(const std::uint8_t* bgr) {
    return bgr[0] == 0xFF && bgr[1] == 0xFF && bgr[2] == 0xFF;
}

} // namespace

// Copies the pixels that are not pure white, clipped on all sides. A left edge at -5 starts with
// picture column 5; a picture 24 wide placed at 90 in a target 100 wide stops after its column 9.
void DrawTransparent(Image& target, const Image& picture, Point topLeft) {
    if (picture.empty()) {
        return;
    }
    const int x0 = std::max(0, -topLeft.x);
    const int x1 = std::min(picture.width(), target.width() - topLeft.x);
    for (int y = std::max(0, -topLeft.y); y < picture.height(); ++y) {
        const int ty = topLeft.y + y;
        if (ty >= target.height()) {
            break;
        }
        const std::uint8_t* from = picture.row(y);
        std::uint8_t* to = target.row(ty);
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = from + 3 * x;
            if (!IsWhite(p)) {
                std::uint8_t* q = to + 3 * (topLeft.x + x);
                q[0] = p[0];
                q[1] = p[1];
                q[2] = p[2];
            }
        }
    }
}

namespace {

// The picture box-averaged to width x height, and per scaled pixel whether it
// is drawn (fewer than half of the pixels it covers are pure white).
void ScaleWithMask(const Image& picture, int width, int height, Image& scaled,
                   std::vector<std::uint8_t>& opaque) {
    scaled = Image(width, height);
    opaque.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // The 64-bit sizes keep the products below from overflowing int.
    const auto sw = static_cast<std::int64_t>(picture.width());
    const auto sh = static_cast<std::int64_t>(picture.height());
    // The source columns each target column covers, worked out once.
    std::vector<int> colFrom(static_cast<std::size_t>(width));
    std::vector<int> colTo(static_cast<std::size_t>(width));
    for (int dx = 0; dx < width; ++dx) {
        const auto from = static_cast<int>(dx * sw / width);
        colFrom[static_cast<std::size_t>(dx)] = from;
        // When enlarging, a range can round to nothing, so it gets at least one column: from 2
        // columns to 4, target column 0 would cover 0 to 0 and becomes 0 to 1.
        colTo[static_cast<std::size_t>(dx)] =
            std::max(from + 1, static_cast<int>((dx + 1) * sw / width));
    }
    for (int dy = 0; dy < height; ++dy) {
        const auto y0 = static_cast<int>(dy * sh / height);
        const auto y1 = std::max(y0 + 1, static_cast<int>((dy + 1) * sh / height));
        std::uint8_t* to = scaled.row(dy);
        std::uint8_t* drawn = opaque.data() + static_cast<std::size_t>(dy) * width;
        for (int dx = 0; dx < width; ++dx) {
            const int x0 = colFrom[static_cast<std::size_t>(dx)];
            const int x1 = colTo[static_cast<std::size_t>(dx)];
            std::uint8_t* q = to + 3 * dx;
            unsigned sum[3] = {0, 0, 0};
            int white = 0;
            int other = 0;
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* p = picture.row(y) + 3 * x0;
                for (int x = x0; x < x1; ++x, p += 3) {
                    // White is left out of the sums, so the edges of a shape do not fade towards
                    // white.
                    if (IsWhite(p)) {
                        ++white;
                        continue;
                    }
                    ++other;
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            // A tie counts as transparent. Past this point other is at least 1, so the division
            // below cannot be by zero.
            if (white >= other) {
                continue;
            }
            const auto n = static_cast<unsigned>(other);
            for (int c = 0; c < 3; ++c) {
                // Adding n / 2 rounds to the nearest value: a sum of 5 over 2 pixels gives 3.
                q[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
            }
            drawn[dx] = 1;
        }
    }
}

// Copies the scaled pixels marked drawn, clipped to the target.
void DrawMasked(Image& target, const Image& scaled, const std::vector<std::uint8_t>& opaque,
                Point topLeft) {
    const int width = scaled.width();
    const int dxBegin = std::max(0, -topLeft.x);
    const int dxEnd = std::min(width, target.width() - topLeft.x);
    for (int dy = std::max(0, -topLeft.y); dy < scaled.height(); ++dy) {
        const int ty = topLeft.y + dy;
        if (ty >= target.height()) {
            break;
        }
        const std::uint8_t* from = scaled.row(dy);
        // The mask has one byte per scaled pixel, row after row, so it must come from the same
        // ScaleWithMask call as the picture.
        const std::uint8_t* drawn = opaque.data() + static_cast<std::size_t>(dy) * width;
        std::uint8_t* to = target.row(ty) + 3 * topLeft.x;
        for (int dx = dxBegin; dx < dxEnd; ++dx) {
            if (drawn[dx] != 0) {
                to[3 * dx] = from[3 * dx];
                to[3 * dx + 1] = from[3 * dx + 1];
                to[3 * dx + 2] = from[3 * dx + 2];
            }
        }
    }
}

} // namespace

void DrawTransparentStretched(Image& target, const Image& picture, Point topLeft, int width,
                              int height) {
    // The cache dies with this call, so repeated drawing of one picture is cheaper through a
    // StretchedPicture that is kept.
    StretchedPicture once;
    once.Draw(target, picture, topLeft, width, height);
}

void StretchedPicture::Draw(Image& target, const Image& picture, Point topLeft, int width,
                            int height) {
    if (picture.empty() || width <= 0 || height <= 0) {
        return;
    }
    // At its own size the picture needs no averaging, and the cached result stays as it was.
    if (width == picture.width() && height == picture.height()) {
        DrawTransparent(target, picture, topLeft);
        return;
    }
    // Scaling is repeated when the size or the picture differs from last time. scaled_, opaque_
    // and source_ describe one result and have to change together.
    if (scaled_.width() != width || scaled_.height() != height || !(source_ == picture)) {
        ScaleWithMask(picture, width, height, scaled_, opaque_);
        source_ = picture;
    }
    DrawMasked(target, scaled_, opaque_, topLeft);
}

} // namespace play
