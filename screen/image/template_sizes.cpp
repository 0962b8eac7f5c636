#include "screen/image/template_sizes.h"

#include <algorithm>
#include <array>

namespace {

// In the order the locate step, the probes, the scan, the readers and the
// collectors first name them.
constexpr std::array kKnownTemplates = std::to_array<TemplateInfo>({
    // The home icon of the game page.
    {988, 23, 23},
    // Slices of the game frame's edge.
    {998, 7, 23},
    {997, 6, 25},
    {996, 7, 25},
    {215, 6, 13},
    {216, 6, 13},
    // The centre panel's anchor.
    {433, 23, 23},
    // OK buttons of the dialogs.
    {331, 19, 12},
    {332, 19, 10},
    {390, 25, 13},
    {173, 19, 12},
    // The tile board's anchor.
    {157, 11, 11},
    // The Yes dialog's anchor.
    {292, 19, 19},
    // The Continue dialog's anchor.
    {170, 23, 19},
    // Mini-game screen anchors.
    {284, 11, 11},
    {296, 11, 11},
    {306, 11, 11},
    {325, 13, 13},
    {350, 13, 13},
    {363, 13, 13},
    {375, 13, 13},
    {382, 13, 13},
    {400, 13, 13},
    {409, 13, 13},
    {413, 11, 11},
    {422, 13, 13},
    {431, 15, 15},
    // Dialog title slices.
    {307, 27, 7},
    {308, 27, 7},
    {309, 27, 7},
    {310, 27, 7},
    {311, 27, 7},
    {322, 27, 7},
    {341, 27, 7},
    {359, 27, 7},
    {370, 27, 7},
    {399, 27, 7},
    {427, 27, 7},
    {437, 27, 7},
    // Main-menu anchors.
    {175, 29, 11},
    {297, 29, 11},
    {298, 29, 11},
    {299, 29, 11},
    {300, 29, 11},
    {320, 29, 11},
    {339, 27, 12},
    {357, 29, 11},
    {373, 26, 14},
    {378, 25, 12},
    {435, 26, 14},
    {441, 24, 13},
    // Scene title slices.
    {302, 27, 7},
    {301, 27, 7},
    {303, 27, 7},
    {304, 27, 7},
    {305, 27, 7},
    {321, 27, 7},
    {340, 27, 7},
    {358, 27, 7},
    {369, 27, 7},
    {397, 27, 7},
    {436, 27, 7},
    // The framed screen's anchor.
    {214, 11, 11},
    // The item bar's anchors.
    {218, 8, 14},
    {217, 8, 14},
    // The yellow marker square.
    {434, 33, 28},
    // A tile of the tile board.
    {293, 15, 12},
    // The tile board's finished mark.
    {432, 24, 20},
    // The OK word.
    {273, 29, 17},
    // MAIN buttons.
    {279, 36, 7},
    {312, 36, 7},
    {313, 36, 7},
    {314, 36, 7},
    {315, 36, 7},
    {323, 36, 7},
    {342, 34, 11},
    {360, 36, 7},
    {1042, 35, 11},
    {380, 32, 12},
    {438, 33, 14},
    {442, 33, 10},
    // YES buttons.
    {281, 30, 11},
    {316, 30, 11},
    {317, 30, 11},
    {318, 30, 11},
    {319, 30, 11},
    {324, 30, 11},
    {343, 22, 12},
    {361, 30, 11},
    {372, 24, 12},
    {379, 27, 13},
    {398, 27, 12},
    {440, 23, 14},
    // Light-blue strips.
    {219, 8, 14},
    {220, 8, 14},
    // CONTINUE buttons.
    {171, 49, 15},
    // Mini-game marks.
    {285, 10, 11},
    {338, 13, 12},
    {352, 11, 11},
    {365, 12, 12},
    {385, 12, 10},
    {401, 11, 13},
    {407, 11, 7},
    {415, 11, 18},
    {425, 11, 11},
    // MENU buttons.
    {237, 27, 6},
    {344, 30, 9},
    {345, 30, 10},
    {346, 31, 9},
    {347, 31, 9},
    {348, 29, 9},
    {349, 30, 9},
    {362, 35, 10},
    {374, 30, 10},
    {381, 35, 10},
    {439, 29, 10},
    // A white letter O.
    {265, 11, 12},
    // Circuit game emblems.
    {287, 17, 17},
    {326, 24, 20},
    {351, 19, 19},
    {364, 22, 15},
    {376, 21, 16},
    {383, 20, 17},
    {391, 23, 14},
    {403, 30, 19},
    {408, 28, 18},
    {411, 26, 20},
    {418, 32, 17},
    {423, 25, 25},
    // Column game emblems.
    {333, 21, 28},
    {355, 30, 30},
    {367, 27, 24},
    {386, 28, 23},
    {405, 34, 26},
    {417, 32, 28},
    // Drag game emblems.
    {330, 22, 21},
    {356, 36, 24},
    {368, 26, 20},
    {377, 25, 21},
    {384, 24, 22},
    {389, 27, 19},
    {402, 23, 23},
    {414, 28, 18},
    {421, 26, 22},
    {424, 17, 17},
    // The grid game's emblem.
    {286, 21, 21},
    // Swap game emblems.
    {329, 21, 17},
    {353, 19, 19},
    {366, 30, 26},
    {387, 28, 28},
    {395, 32, 24},
    {404, 34, 40},
    {406, 36, 38},
    {412, 32, 42},
    {416, 30, 44},
    {426, 18, 18},
    // The puzzle's emblem.
    {288, 19, 17},
    // The empty-cell board.
    {327, 20, 16},
    // The puzzle's level mark.
    {420, 15, 15},
    // A loose tile.
    {294, 18, 22},
    // CONTINUE buttons.
    {176, 29, 11},
    // An empty grid cell.
    {328, 13, 13},
    // The drag game's level mark.
    {419, 13, 13},
    // The loose piece, turned as the drag game's search sees it.
    {396, 36, 48},
});

} // namespace

std::span<const TemplateInfo> KnownTemplates() {
    return kKnownTemplates;
}

const TemplateInfo* FindKnownTemplate(int number) {
    const auto* it =
        std::find_if(kKnownTemplates.begin(), kKnownTemplates.end(),
                     [number](const TemplateInfo& info) { return info.number == number; });
    return it == kKnownTemplates.end() ? nullptr : &*it;
}
