#pragma once
// A screen image or the text font: one tile, sharp pixels, clamped edges.

#include <string>

#include "render/Spriteset.h"

namespace Kestrum {

class Spriteset2D : public Spriteset {
public:
    explicit Spriteset2D(const std::string& path);
    ~Spriteset2D() override;

    // The target of every 2D sprite set.
    static uint32_t target();
};

}  // namespace Kestrum
