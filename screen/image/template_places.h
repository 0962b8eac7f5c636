#pragma once
// Where each kind of game screen shows its numbered templates: the anchor the
// screen is located by, the elements at their signature positions, and the
// few further marks, each with its centre relative to the game origin. The
// screen composer draws from this table and the pack builder crops from it,
// so a composed screen and a rebuilt pack cannot disagree on a place.

#include <optional>
#include <span>
#include <vector>

#include "screen/image/template_catalogue.h"
#include "util/geometry.h"

// Any variant of a screen kind (a row for the exact variant comes first).
inline constexpr int kAnyVariant = -1;

// What a template is to the screen that shows it.
enum class PlaceRole {
    Anchor,  // the template the screen is located by
    Element, // the element at a signature position
    Mark,    // a further mark some states of the screen show
};

// Where the game window puts a floating template: relative to the game
// origin, or to the window's top-right corner (x from the right edge).
enum class PlaceFrame {
    GameOrigin,
    WindowTopRight,
};

// One template a kind of screen shows.
struct ShownTemplate {
    PhaseMask phases = kEveryScreen; // the screens showing it; kEveryScreen: every one
    int variant = kAnyVariant;
    int templateNumber = 0;
    PlaceRole role = PlaceRole::Element;
    int position = 0; // the signature position, for an Element; 0 otherwise
    Point centre{};   // in frame's coordinates
    PlaceFrame frame = PlaceFrame::GameOrigin;
    // For a template whose place the game does not fix, the rectangle (in
    // frame's coordinates) it is sought in, centre then unused; empty when
    // the centre is its place.
    Rect searchRect{};
};

// A kind of game screen: its phase, and the variant where the phase has them.
struct ScreenKind {
    int phase = 0;
    int variant = 0;
};

// Every row, anchors first, then elements, then marks.
std::span<const ShownTemplate> TemplatePlaces();

// The anchor of phase and variant (the exact variant's row, else the
// phase's any-variant row); nothing when the phase has none.
std::optional<ShownTemplate> AnchorAt(int phase, int variant);

// The element at a signature position on phase: the row whose phases hold
// phase, else the position's usual row (the first listed); nothing when no
// template is drawn at that position.
std::optional<ShownTemplate> ElementAt(int position, int phase);

// A mark's place by its template number (each mark has one); nothing for
// a number no mark row names.
std::optional<ShownTemplate> MarkAt(int templateNumber);

// Every template a screen of kind shows in some state: its anchor, the
// elements of its phase and its marks, each once; sought ones included.
std::vector<ShownTemplate> TemplatesShownOn(const ScreenKind& kind);

// Every screen kind that has an anchor: each phase with each variant that
// has an anchor row of its own, and the phase's any-variant anchor as
// variant 0; by phase, then variant.
std::vector<ScreenKind> ScreenKinds();

// Centre converted to window coordinates, for a game at origin in a window
// widthPx wide.
Point PlaceInWindow(const ShownTemplate& shown, Point origin, int windowWidthPx);
