#pragma once
// The main dialog's own pictures in the practice skin: the skin bitmap 156
// (DISPLAY and STATS areas, four button slots, the bottom strip), the 24
// button faces, the panel's markers 158 and 295 and its Continue picture 291,
// and the icons 128 (the program), 133 (play the sound) and 134 (choose a
// file). Every run draws the same pixels.

#include <string>
#include <vector>

#include "screen/image/image.h"
#include "tools/packgen/canvas.h"

namespace skin {

constexpr int kSkinNumber = 156;
constexpr int kSkinWidth = 227;
constexpr int kSkinHeight = 328;
constexpr int kFaceWidth = 102;
constexpr int kFaceHeight = 36;
// The button controls' top-left corners on the skin (Show Hint, Play Hint,
// AutoPlay, Collapse) and their size; the faces are drawn into these slots.
constexpr int kButtonSlotWidth = 104;
constexpr int kButtonSlotHeight = 32;
struct SlotCorner {
    int x;
    int y;
};
inline constexpr SlotCorner kButtonSlots[] = {{7, 231}, {7, 267}, {119, 231}, {119, 267}};

enum class FaceState { Normal, Hover, Pressed, Disabled };

struct FaceSpec {
    int number;
    FaceState state;
    std::string text;
};

// The 24 faces: AutoPlay off and on, Play Hint, Show Hint, Collapse expanded
// and collapsed, four states each.
const std::vector<FaceSpec>& ButtonFaces();

struct SkinPicture {
    int number;
    Image image;
};

// 156, the 24 faces, 158, 295 and 291, in that order; saved as
// pack/skin/<number>.bmp.
std::vector<SkinPicture> DrawSkinPictures();

struct IconPicture {
    std::string fileName; // "128-48.png": icon 128 at 48 x 48
    Canvas canvas;
};

// Icon 128 at 16, 32, 48, 64, 128 and 256 pixels, icons 133 and 134 at 16;
// saved as pack/icons/<fileName> with their transparency.
std::vector<IconPicture> DrawIcons();

// The sizes icon 128 is drawn at, smallest first.
inline constexpr int kAppIconSizes[] = {16, 32, 48, 64, 128, 256};
// The program icon's picture files start so; all its sizes in one icon file.
inline constexpr char kAppIconPrefix[] = "128-";
inline constexpr char kAppIconFile[] = "velmora.ico";

} // namespace skin
