#pragma once
// Writes 16-bit PCM mono WAV files.

#include <string>
#include <vector>

namespace AssetGen {

// Samples in -1 to 1 are rounded to 16 bits (and clamped, though the sounds
// are levelled well below full scale). Returns false on failure.
bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace AssetGen
