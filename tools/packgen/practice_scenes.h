#pragma once
// The practice hidden-object scenes: their names, pictures, items and
// special spots. Positions are scene coordinates (relative to the game origin).

#include <cstdint>
#include <string>
#include <vector>

#include "screen/image/image.h"

namespace skin {

struct SceneItem {
    std::string name; // the text the item bar shows
    Point at;
};

struct PracticeScene {
    std::string name;
    std::uint32_t seed = 0;
    std::vector<SceneItem> items;
    Point star;
    Point multipleObjects;
    Point popbox;
};

// The picture area of a scene, relative to the origin.
constexpr Rect kSceneArea{-9, -510, 788, -27};
// The two hashed regions that name a scene, relative to the origin.
constexpr Rect kSceneIdRegionA{2, -44, 50, -34};
constexpr Rect kSceneIdRegionB{692, -59, 738, -45};

const std::vector<PracticeScene>& PracticeScenes();

// Draws the scene's picture with every item whose name is not in gone.
void DrawScene(Image& image, Point origin, const PracticeScene& scene,
               const std::vector<std::string>& gone = {});

} // namespace skin
