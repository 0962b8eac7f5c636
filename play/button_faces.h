#pragma once
// Which picture each of the dialog's four buttons shows, and which buttons
// may be pressed, for the AutoPlay and collapse states. The numbers are the
// face bitmaps of the skin (102 x 36 pixels each).

namespace play {

struct ButtonFaces {
    int normal = 0;
    int hover = 0;
    int pressed = 0;
    int disabled = 0;
    bool enabled = true;
};

struct DialogButtons {
    ButtonFaces autoPlay;
    ButtonFaces playHint;
    ButtonFaces showHint;
    ButtonFaces collapse;
};

// The four pictures of one button.
enum class FaceKind { Normal, Hover, Pressed, Disabled };

// The picture a button shows: pressed, else disabled, else hover, else
// normal, the first that applies. A disabled button never looks live,
// wherever the mouse is.
FaceKind ChooseFace(bool pressed, bool hover, bool enabled);

// AutoPlay on: STOP faces, Show Hint and Play Hint disabled. Off: AUTOPLAY
// faces, Play Hint enabled, Show Hint enabled only while expanded.
// Collapsed: the EXPAND faces on the collapse button.
DialogButtons ButtonFacesFor(bool autoPlayOn, bool expanded);

} // namespace play
