#pragma once
// Every image and sound the programs load, by file name, with the grid and
// texture use of each image: the generator writes exactly these files.

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace AssetGen {

// How the game uploads an image decides which edge pixels its frame cut reads.
enum class TextureUse {
    Sprite,  // world sprite sheet: cells cut as the quad drawables cut them
    Tiled,   // repeating surface or a sprite drawn with repeat wrapping
    Screen,  // screen image, drawn whole
};

struct ImageAsset {
    std::string file;  // under img/
    int rows, columns;
    TextureUse use;
    std::function<Canvas()> paint;
};

struct SoundAsset {
    std::string file;  // under sound/
    std::function<std::vector<float>()> render;
};

const std::vector<ImageAsset>& imageAssets();
const std::vector<SoundAsset>& soundAssets();

}  // namespace AssetGen
