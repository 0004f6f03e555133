#pragma once
// A review sheet: every generated image on a checkerboard with its name, the
// enemies in their strength tints, and the lobby, the connect screen and the
// fight deck put together from the images where the levels place them.

#include <string>
#include <vector>

#include "AssetTable.h"

namespace AssetGen {

struct PaintedImage {
    const ImageAsset* asset;
    Canvas canvas;
};

Canvas contactSheet(const std::vector<PaintedImage>& images);

}  // namespace AssetGen
