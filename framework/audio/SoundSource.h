#pragma once
// One OpenAL source at a world position; game elements, particles and the
// game itself own theirs and play buffers on them. It remembers its buffer
// and stands in that buffer's list, so either side may be deleted first.
// When OpenAL has no source left (a busy wave), source() is 0 and every call
// is skipped: the sound is lost, the game goes on.

#include <cstdint>

#include <glm/vec3.hpp>

namespace Kestrum {

class SoundBuffer;

class SoundSource {
public:
    // The position is kept but not sent until setPosition.
    SoundSource(float x, float y, float z);
    ~SoundSource();
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    // Binds the buffer if it is another one, and plays it from the start
    // (also when it is already playing). A null buffer does nothing.
    void play(SoundBuffer* buffer);
    void stop();
    // Sends AL_LOOPING only when the value changes.
    void setLooping(bool looping);
    // A position that is not finite is ignored.
    void setPosition(float x, float y, float z);
    // Stops, unbinds and leaves the buffer's list; the source stays usable.
    void detach();

    bool isPlaying() const;
    uint32_t source() const { return source_; }
    SoundBuffer* buffer() const { return buffer_; }
    const glm::vec3& position() const { return position_; }
    bool isLooping() const { return looping_; }

private:
    uint32_t source_ = 0;
    SoundBuffer* buffer_ = nullptr;
    glm::vec3 position_;
    bool looping_ = false;
};

}  // namespace Kestrum
