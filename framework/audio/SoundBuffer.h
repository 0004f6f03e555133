#pragma once
// One WAV file decoded by ALUT into an OpenAL buffer. It knows the sources
// bound to it, so that deleting it first stops and unbinds them: OpenAL
// refuses to delete a buffer that a source still uses.

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrum {

class SoundSource;

class SoundBuffer {
public:
    // A file that cannot be loaded leaves buffer() 0: sources that play it
    // stay silent, and nothing is reported.
    explicit SoundBuffer(std::string fileName);
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Kept by SoundSource::play and SoundSource::detach.
    void addSource(SoundSource* source);
    void removeSource(SoundSource* source);

    uint32_t buffer() const { return buffer_; }
    bool isLoaded() const { return buffer_ != 0; }
    const std::string& fileName() const { return fileName_; }
    const std::vector<SoundSource*>& sources() const { return sources_; }

private:
    std::string fileName_;
    uint32_t buffer_ = 0;
    std::vector<SoundSource*> sources_;
};

}  // namespace Kestrum
