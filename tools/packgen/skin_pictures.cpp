/*
 * Draws the pictures of the program's dialog: the background, the button faces in four states, the
 * markers, the continue button and the icons. Each is built on a Canvas by filling shapes one over
 * another, so the order of the fills decides what shows. Dialog pictures are then flattened to an
 * Image, either over a backing colour or with hard edges against white, while icons stay canvases
 * so that their transparency survives. DrawSkinPictures and DrawIcons gather the results with the
 * numbers or names they are saved under.
 */
#include "tools/packgen/skin_pictures.h"

#include <algorithm>
#include <cmath>

namespace skin {
namespace {

// The dialog's palette: a deep blue-green body, dark glass for the display,
// pale panels where the black text lines sit.
constexpr Rgba kBodyTop = Rgb255(27, 35, 60);
constexpr Rgba kBodyBottom = Rgb255(18, 52, 74);
constexpr Rgba kRecess = Rgb255(9, 14, 26);
constexpr Rgba kCaption = Rgb255(126, 196, 222);
constexpr Rgba kBrand = Rgb255(226, 186, 96);
constexpr Rgba kGlassTop = Rgb255(11, 22, 37);
constexpr Rgba kGlassBottom = Rgb255(13, 40, 58);
// The fourth value is the opacity, from 0 to 1; here it lets the glass show through the grid
// lines.
constexpr Rgba kGrid = Rgb255(48, 104, 138, 0.22);
constexpr Rgba kPanelTop = Rgb255(232, 239, 243);
constexpr Rgba kPanelBottom = Rgb255(202, 217, 226);
constexpr Rgba kPanelEdge = Rgb255(84, 108, 128);
constexpr Rgba kLcdTop = Rgb255(218, 232, 212);
constexpr Rgba kLcdBottom = Rgb255(190, 210, 186);
constexpr Rgba kLcdEdge = Rgb255(38, 62, 52);
constexpr Rgba kWhite = Rgb255(255, 255, 255);
constexpr Rgba kShadow = Rgb255(0, 0, 0, 0.45);

// The DISPLAY panel's place on the skin: the status panel copies its
// background from here, so the glass must cover it.
constexpr double kDisplayX1 = 8, kDisplayY1 = 11, kDisplayX2 = 219, kDisplayY2 = 188;

// A rectangle is a rounded one with radius 0. In this namespace the function hides the geometry
// type of the same name.
Shape Rect(double x1, double y1, double x2, double y2) {
    return RoundRect(x1, y1, x2, y2, 0);
}

// Letters 1.5 pixels wide and 1.8 tall: condensed, like a display face.
constexpr double kFaceCellW = 1.5;
constexpr double kFaceCellH = 1.8;

Image DrawSkin() {
    Canvas c(kSkinWidth, kSkinHeight);
    c.Fill(Rect(0, 0, kSkinWidth, kSkinHeight),
           VerticalGradient(0, kBodyTop, kSkinHeight, kBodyBottom));

    c.Fill(Text(10, 2, "DISPLAY", 1, 1), Solid(kCaption));
    // The text is measured first, so that it ends 9 pixels from the right edge whatever its width.
    c.Fill(Text(kSkinWidth - 9 - TextWidthPx("VELMORA", 1), 2, "VELMORA", 1, 1), Solid(kBrand));

    // DISPLAY: a dark bezel, then the glass with a faint grid and a glow.
    c.Fill(RoundRect(4, 9, 223, 191, 6), Solid(kRecess));
    c.Fill(Rect(6, 190, 221, 191), Solid(Rgb255(120, 170, 200, 0.35)));
    const Shape glass = Rect(kDisplayX1, kDisplayY1, kDisplayX2, kDisplayY2);
    c.Fill(glass, VerticalGradient(kDisplayY1, kGlassTop, kDisplayY2, kGlassBottom));
    // Both ends of the glow have the same colour and only the opacity falls to 0, so it fades into
    // the glass without a visible rim.
    c.Fill(glass,
           RadialGradient(113, 96, 110, Rgb255(40, 120, 150, 0.20), Rgb255(40, 120, 150, 0.0)));
    // The first line lies one step inside the glass, so none falls on its left edge: x runs 24, 40
    // and so on to 216, and y below runs from 27 to 187.
    for (double x = kDisplayX1 + 16; x < kDisplayX2; x += 16) {
        c.Fill(Rect(x, kDisplayY1, x + 1, kDisplayY2), Solid(kGrid));
    }
    for (double y = kDisplayY1 + 16; y < kDisplayY2; y += 16) {
        c.Fill(Rect(kDisplayX1, y, kDisplayX2, y + 1), Solid(kGrid));
    }

    // STATS: a pale panel under the three statistics lines.
    c.Fill(RoundRect(5, 193, 222, 227, 5), Solid(kPanelEdge));
    // Borders are made by filling the whole shape in the edge colour and then a copy one pixel
    // smaller on top. The strip at the bottom and the button faces do the same.
    c.Fill(RoundRect(6, 194, 221, 226, 4), VerticalGradient(194, kPanelTop, 226, kPanelBottom));
    c.Fill(Text(221 - 4 - TextWidthPx("STATS", 1), 217, "STATS", 1, 1),
           Solid(Rgb255(104, 132, 154)));

    // Four recessed slots the buttons sit in.
    for (const SlotCorner& slot : kButtonSlots) {
        c.Fill(RoundRect(slot.x - 2, slot.y - 2, slot.x + kButtonSlotWidth,
                         slot.y + kButtonSlotHeight + 2, 8),
               Solid(kRecess));
        // A faint light line along the bottom of the recess makes the slot look sunk into the
        // body.
        c.Fill(Rect(slot.x + 4, slot.y + kButtonSlotHeight + 1, slot.x + kButtonSlotWidth - 6,
                    slot.y + kButtonSlotHeight + 2),
               Solid(Rgb255(140, 190, 220, 0.18)));
    }

    // Bottom strip: status on the left, the clock on the right, both on a
    // pale liquid-crystal ground.
    c.Fill(Rect(0, 302, kSkinWidth, kSkinHeight), Solid(Rgb255(10, 17, 30)));
    c.Fill(Rect(0, 302, kSkinWidth, 303), Solid(Rgb255(90, 140, 170, 0.45)));
    for (const auto& [x1, x2] : {std::pair{6.0, 156.0}, std::pair{164.0, 225.0}}) {
        c.Fill(RoundRect(x1, 306, x2, 327, 3), Solid(kLcdEdge));
        c.Fill(RoundRect(x1 + 1, 307, x2 - 1, 326, 2),
               VerticalGradient(307, kLcdTop, 326, kLcdBottom));
    }
    // The colour given here backs whatever the fills left transparent; the first fill already
    // covers the whole skin.
    return c.ToImage(kBodyTop);
}

struct Hue {
    Rgba light;
    Rgba dark;
    Rgba edge;
};

// The ranges cover the normal, hover and pressed numbers of a button. Disabled faces, 159 to 164,
// fall through to the last colours, which does no harm because DrawFace replaces them with grey. A
// button with new numbers in ButtonFaces needs its own range here.
Hue HueOf(int number) {
    if (number >= 150 && number <= 152) {
        return {Rgb255(92, 206, 124), Rgb255(28, 132, 70), Rgb255(12, 72, 36)}; // AUTOPLAY
    }
    if (number >= 153 && number <= 155) {
        return {Rgb255(238, 104, 100), Rgb255(170, 32, 44), Rgb255(92, 12, 22)}; // STOP
    }
    if (number >= 144 && number <= 146) {
        return {Rgb255(246, 186, 84), Rgb255(196, 116, 20), Rgb255(104, 58, 6)}; // PLAY HINT
    }
    if (number >= 147 && number <= 149) {
        return {Rgb255(102, 170, 240), Rgb255(34, 96, 186), Rgb255(14, 46, 104)}; // SHOW HINT
    }
    return {Rgb255(140, 144, 214), Rgb255(72, 74, 150), Rgb255(34, 34, 86)}; // COLLAPSE, EXPAND
}

// Moves each channel the given part of the way to 1: 0.2 lightened by 0.5 gives 0.6. With by
// between 0 and 1 the result stays in range, and the opacity is kept.
Rgba Lighter(Rgba c, double by) {
    return Rgba{c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a};
}

Image DrawFace(const FaceSpec& face) {
    Canvas c(kFaceWidth, kFaceHeight);
    // Corners and the rows below the visible 32 take the slot's colour, so
    // the face sits in its recess without a seam.
    c.Fill(Rect(0, 0, kFaceWidth, kFaceHeight), Solid(kRecess));
    // The button shape uses the slot's height, not the picture's; the rows below it keep the
    // recess colour.
    const double h = kButtonSlotHeight;
    const Shape pill = RoundRect(0, 0, kFaceWidth, h, 8);
    const Shape inner = RoundRect(1, 1, kFaceWidth - 1, h - 1, 7);
    Hue hue = HueOf(face.number);
    Rgba textColour = kWhite;
    double textShift = 0;
    switch (face.state) {
    case FaceState::Normal:
        break;
    case FaceState::Hover:
        hue.light = Lighter(hue.light, 0.22);
        hue.dark = Lighter(hue.dark, 0.18);
        hue.edge = Rgb255(236, 246, 255);
        break;
    case FaceState::Pressed:
        // Swapping the colours puts the dark one on top. With the text moved one pixel right and
        // down and no glassy half, the button looks pushed in.
        std::swap(hue.light, hue.dark);
        textShift = 1;
        break;
    case FaceState::Disabled:
        hue = {Rgb255(112, 120, 132), Rgb255(74, 82, 96), Rgb255(44, 50, 62)};
        textColour = Rgb255(170, 176, 186);
        break;
    }
    c.Fill(pill, Solid(hue.edge));
    c.Fill(inner, VerticalGradient(1, hue.light, h - 1, hue.dark));
    if (face.state != FaceState::Pressed) {
        // A glassy upper half.
        c.Fill(
            RoundRect(3, 2, kFaceWidth - 3, h / 2, 6),
            VerticalGradient(2, Rgb255(255, 255, 255, 0.30), h / 2, Rgb255(255, 255, 255, 0.06)));
    }
    const double textW = TextWidthPx(face.text, kFaceCellW);
    // Rounding starts the text on a whole pixel, so that all states of a button look equally
    // sharp. In a 32-pixel slot the letters are 7 * 1.8 = 12.6 high and (32 - 12.6) / 2 = 9.7
    // becomes 10.
    const double x = std::round((kFaceWidth - textW) / 2) + textShift;
    const double y = std::round((h - 7 * kFaceCellH) / 2) + textShift;
    // The shadow goes down before the text, which then covers all but its right and lower edge. A
    // disabled face has none, so it looks flat.
    if (face.state != FaceState::Disabled) {
        c.Fill(Text(x + 1, y + 1, face.text, kFaceCellW, kFaceCellH), Solid(kShadow));
    }
    c.Fill(Text(x, y, face.text, kFaceCellW, kFaceCellH), Solid(textColour));
    return c.ToImage(kRecess);
}

// Markers are drawn with white as the transparent colour, so their edges are
// hard and no pixel inside them is pure white.
Image DrawTriangleMarker() {
    Canvas c(23, 23);
    c.Fill(Polygon({{1, 3}, {22, 3}, {11.5, 21.5}}), Solid(Rgb255(96, 0, 12)));
    c.Fill(Polygon({{3.6, 4.6}, {19.4, 4.6}, {11.5, 18.6}}),
           VerticalGradient(4, Rgb255(255, 92, 78), 19, Rgb255(200, 18, 34)));
    // The highlight is partly transparent and lies wholly on the red fill, so it blends with the
    // red and not with the white that stands for transparent.
    c.Fill(Polygon({{5.5, 5.6}, {17.5, 5.6}, {16.4, 7.4}, {6.6, 7.4}}),
           Solid(Rgb255(255, 200, 190, 0.65)));
    return c.ToImageHardEdged(kWhite);
}

Image DrawDotMarker() {
    Canvas c(23, 23);
    c.Fill(Circle(11.5, 11.5, 9), Solid(Rgb255(96, 0, 12)));
    // The gradient's centre lies up and to the left of the dot's own centre, which makes it look
    // like a lit ball.
    c.Fill(Circle(11.5, 11.5, 7.6),
           RadialGradient(9, 8.5, 10, Rgb255(255, 136, 120), Rgb255(196, 16, 32)));
    return c.ToImageHardEdged(kWhite);
}

Image DrawContinue() {
    Canvas c(85, 21);
    c.Fill(RoundRect(0, 0, 85, 21, 9), Solid(Rgb255(18, 76, 30)));
    c.Fill(RoundRect(1, 1, 84, 20, 8),
           VerticalGradient(1, Rgb255(128, 212, 96), 20, Rgb255(38, 128, 52)));
    c.Fill(RoundRect(4, 2, 81, 10, 4),
           VerticalGradient(2, Rgb255(255, 255, 255, 0.35), 10, Rgb255(255, 255, 255, 0.05)));
    const double cellW = 1.25;
    const double cellH = 1.43;
    const double x = std::round((85 - TextWidthPx("CONTINUE", cellW)) / 2);
    const double y = std::round((21 - 7 * cellH) / 2);
    c.Fill(Text(x + 1, y + 1, "CONTINUE", cellW, cellH), Solid(Rgb255(0, 40, 0, 0.55)));
    // The letters are slightly off white because pure white is the transparent colour here; white
    // letters would become holes in the button.
    c.Fill(Text(x, y, "CONTINUE", cellW, cellH), Solid(Rgb255(250, 250, 236)));
    return c.ToImageHardEdged(kWhite);
}

// The program's icon: a gold magnifier with a red hint marker in its lens,
// on a rounded tile of the dialog's colours.
Canvas DrawAppIcon(int size) {
    // All positions are fractions of the size, so one drawing serves every icon size.
    const double s = size;
    Canvas c(size, size);
    c.Fill(RoundRect(s * 0.04, s * 0.04, s * 0.96, s * 0.96, s * 0.2), Solid(Rgb255(10, 18, 34)));
    c.Fill(RoundRect(s * 0.07, s * 0.07, s * 0.93, s * 0.93, s * 0.17),
           VerticalGradient(s * 0.07, Rgb255(40, 58, 120), s * 0.93, Rgb255(18, 112, 132)));
    const double cx = s * 0.43;
    const double cy = s * 0.42;
    const double outer = s * 0.26;
    // The minimum keeps the ring visible in small icons: at size 16 the fraction gives only 1.04
    // pixels, so 1.2 is used, while at 32 it gives 2.08.
    const double ring = std::max(1.2, s * 0.065);
    const Rgba gold = Rgb255(246, 204, 104);
    // The handle begins about 0.25 of the size from the lens centre, inside the ring's outer
    // radius of 0.26. The ring is drawn later and covers the joint.
    c.Fill(Capsule(s * 0.60, s * 0.60, s * 0.80, s * 0.80, std::max(1.1, s * 0.075)),
           Solid(Rgb255(200, 150, 60)));
    c.Fill(Circle(cx, cy, outer - ring), Solid(Rgb255(190, 236, 250, 0.30)));
    // Cutting the inner circle out leaves the lens with its pale tint; a full disc would paint
    // over it.
    c.Fill(Minus(Circle(cx, cy, outer), Circle(cx, cy, outer - ring)),
           VerticalGradient(cy - outer, Lighter(gold, 0.3), cy + outer, gold));
    const double t = s * 0.11;
    c.Fill(Polygon({{cx - t, cy - t * 0.75}, {cx + t, cy - t * 0.75}, {cx, cy + t * 0.95}}),
           Solid(Rgb255(232, 36, 44)));
    return c;
}

Canvas DrawSpeakerIcon() {
    Canvas c(16, 16);
    const Rgba body = Rgb255(52, 62, 84);
    c.Fill(Polygon({{1.5, 5.5}, {4.5, 5.5}, {8.5, 2}, {8.5, 14}, {4.5, 10.5}, {1.5, 10.5}}),
           Solid(body));
    const Rgba wave = Rgb255(36, 110, 206);
    for (const auto& [r1, r2] : {std::pair{2.6, 3.9}, std::pair{5.0, 6.3}}) {
        c.Fill(
            [r1 = r1, r2 = r2](double x, double y) {
                // The shape is a test on each point: it must lie between the two radii around (9,
                // 8), to the right of that centre and within a wedge that widens with x. The point
                // (12, 8) has distance 3 and belongs to the first wave; (13.4, 8) has 4.4 and
                // falls in the gap.
                const double d = std::hypot(x - 9, y - 8);
                return d >= r1 && d <= r2 && x > 9 && std::abs(y - 8) < (x - 9) * 1.4;
            },
            Solid(wave));
    }
    return c;
}

Canvas DrawFolderIcon() {
    Canvas c(16, 16);
    const Rgba edge = Rgb255(150, 98, 18);
    c.Fill(RoundRect(1, 2.5, 7.5, 6, 1.2), Solid(edge));
    c.Fill(RoundRect(1, 4, 15, 14, 1.2), Solid(edge));
    c.Fill(RoundRect(2, 5, 14, 13, 0.8),
           VerticalGradient(5, Rgb255(252, 214, 104), 13, Rgb255(232, 170, 52)));
    // The inside of the tab is filled last, so that it covers the stretch of the body's edge that
    // would otherwise cut the tab off.
    c.Fill(RoundRect(2, 3.5, 6.8, 5.2, 0.6), Solid(Rgb255(238, 186, 74)));
    return c;
}

} // namespace

// Built on the first call and kept, so the reference stays valid. Each row gives its numbers in
// the order normal, hover, pressed, disabled, and the pushes below must follow that order.
const std::vector<FaceSpec>& ButtonFaces() {
    static const std::vector<FaceSpec> faces = [] {
        struct Row {
            int normal, hover, pressed, disabled;
            const char* text;
        };
        const Row rows[] = {
            {150, 151, 152, 164, "AUTOPLAY"},  {153, 154, 155, 159, "STOP"},
            {144, 145, 146, 162, "PLAY HINT"}, {147, 148, 149, 163, "SHOW HINT"},
            {138, 139, 140, 160, "COLLAPSE"},  {141, 142, 143, 161, "EXPAND"},
        };
        std::vector<FaceSpec> all;
        for (const Row& row : rows) {
            all.push_back({row.normal, FaceState::Normal, row.text});
            all.push_back({row.hover, FaceState::Hover, row.text});
            all.push_back({row.pressed, FaceState::Pressed, row.text});
            all.push_back({row.disabled, FaceState::Disabled, row.text});
        }
        return all;
    }();
    return faces;
}

// The packgen's main program turns each number into a file name, so a number used twice would save
// two pictures to one path.
std::vector<SkinPicture> DrawSkinPictures() {
    std::vector<SkinPicture> pictures;
    pictures.push_back({kSkinNumber, DrawSkin()});
    for (const FaceSpec& face : ButtonFaces()) {
        pictures.push_back({face.number, DrawFace(face)});
    }
    pictures.push_back({158, DrawTriangleMarker()});
    pictures.push_back({295, DrawDotMarker()});
    pictures.push_back({291, DrawContinue()});
    return pictures;
}

std::vector<IconPicture> DrawIcons() {
    std::vector<IconPicture> icons;
    for (int size : kAppIconSizes) {
        // The shared prefix is what marks these pictures for the combined icon file; the speaker
        // and folder below are added under plain numbered names.
        icons.push_back({kAppIconPrefix + std::to_string(size) + ".png", DrawAppIcon(size)});
    }
    icons.push_back({"133.png", DrawSpeakerIcon()});
    icons.push_back({"134.png", DrawFolderIcon()});
    return icons;
}

} // namespace skin
