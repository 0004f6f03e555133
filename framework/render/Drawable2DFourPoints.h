#pragma once
// A screen quad with a colour per corner.

#include "render/Drawable2D.h"
#include "render/FourCornerColours.h"

namespace Kestrum {

class Drawable2DFourPoints : public FourCornerColours<Drawable2D> {
public:
    using FourCornerColours::FourCornerColours;
};

}  // namespace Kestrum
