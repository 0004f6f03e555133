#pragma once
// A world quad with a colour per corner.

#include "render/Drawable3D.h"
#include "render/FourCornerColours.h"

namespace Kestrum {

class Drawable3DFourPoints : public FourCornerColours<Drawable3D> {
public:
    using FourCornerColours::FourCornerColours;
};

}  // namespace Kestrum
