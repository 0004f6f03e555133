#pragma once
// Reads the client's back buffer (before any swap: multisampled front
// buffers read back black under Mesa) and keeps it as a PNG test artefact.

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // bottom row first, as OpenGL reads it

    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

Screenshot readBackBuffer(int width, int height);
// Written under the build's artefact folder, top row first.
bool saveArtefact(const Screenshot& shot, const std::string& name);

}  // namespace TestSupport
