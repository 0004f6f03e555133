#pragma once
// A repeating surface: one tile whose texture wraps, so a quad with texture
// coordinates beyond 1 shows the image side by side.

#include <string>

#include "render/Spriteset.h"

namespace Kestrum {

class SpritesetTiled : public Spriteset {
public:
    explicit SpritesetTiled(const std::string& path);
    ~SpritesetTiled() override;
};

}  // namespace Kestrum
