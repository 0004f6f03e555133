#pragma once
// A world sprite sheet: rows x columns frames, clamped at the edges.

#include <string>

#include "render/Spriteset.h"

namespace Kestrum {

class Spriteset3D : public Spriteset {
public:
    Spriteset3D(const std::string& path, int32_t rows, int32_t columns);
    ~Spriteset3D() override;
};

}  // namespace Kestrum
