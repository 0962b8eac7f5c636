/*
 * Maps the dialog's state to button pictures: ButtonFacesFor picks the set of faces and the
 * enabled flag per button, and ChooseFace picks one kind of face from the mouse state.
 */
#include "play/button_faces.h"

namespace play {

FaceKind ChooseFace(bool pressed, bool hover, bool enabled) {
    if (pressed && enabled) {
        return FaceKind::Pressed;
    }
    if (!enabled) {
        return FaceKind::Disabled;
    }
    return hover ? FaceKind::Hover : FaceKind::Normal;
}

DialogButtons ButtonFacesFor(bool autoPlayOn, bool expanded) {
    DialogButtons b;
    // The values run normal, hover, pressed, disabled, enabled.
    b.autoPlay =
        autoPlayOn ? ButtonFaces{153, 154, 155, 159, true} : ButtonFaces{150, 151, 152, 164, true};
    b.playHint = {144, 145, 146, 162, !autoPlayOn};
    b.showHint = {147, 148, 149, 163, !autoPlayOn && expanded};
    b.collapse =
        expanded ? ButtonFaces{138, 139, 140, 160, true} : ButtonFaces{141, 142, 143, 161, true};
    return b;
}

} // namespace play
