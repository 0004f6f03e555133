#include "audio/SoundSource.h"

#include <AL/al.h>

#include <cmath>

#include "audio/AudioDevice.h"
#include "audio/SoundBuffer.h"

namespace Kestrum {

namespace {

constexpr float Gain = 1.0f;
constexpr float Pitch = 1.0f;

}  // namespace

SoundSource::SoundSource(float x, float y, float z) : position_(x, y, z) {
    if (!AudioDevice::hasContext()) {
        // A silent game: source 0 skips every call below.
        return;
    }
    ALuint name = 0;
    alGenSources(1, &name);
    source_ = name;
    if (source_ == 0) {
        // Out of sources: that error must not reach the
        // frame's OpenAL check, which would end the program.
        alGetError();
        return;
    }
    const float direction[3] = {0.0f, 0.0f, -1.0f};
    alSourcefv(source_, AL_DIRECTION, direction);
    alSourcei(source_, AL_LOOPING, AL_FALSE);
    alSourcef(source_, AL_GAIN, Gain);
    alSourcef(source_, AL_PITCH, Pitch);
}

SoundSource::~SoundSource() {
    if (source_ != 0) {
        const ALuint name = source_;
        alDeleteSources(1, &name);
    }
    if (buffer_) {
        buffer_->removeSource(this);
    }
}

void SoundSource::play(SoundBuffer* buffer) {
    if (!buffer) {
        return;
    }
    if (buffer_ != buffer) {
        if (buffer_) {
            buffer_->removeSource(this);
            // A playing source cannot take another buffer.
            if (source_ != 0) {
                alSourceStop(source_);
            }
        }
        buffer->addSource(this);
        buffer_ = buffer;
        if (source_ != 0) {
            alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer->buffer()));
        }
    }
    // On a playing source this restarts the sound from the beginning.
    if (source_ != 0) {
        alSourcePlay(source_);
    }
}

void SoundSource::stop() {
    if (source_ != 0) {
        alSourceStop(source_);
    }
}

void SoundSource::setLooping(bool looping) {
    if (looping == looping_) {
        return;
    }
    looping_ = looping;
    if (source_ != 0) {
        alSourcei(source_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    }
}

void SoundSource::setPosition(float x, float y, float z) {
    // OpenAL refuses it with an error that would end the program at the
    // next frame's check: the source stays where it was last heard.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        return;
    }
    position_ = glm::vec3(x, y, z);
    if (source_ != 0) {
        alSource3f(source_, AL_POSITION, x, y, z);
    }
}

void SoundSource::detach() {
    if (buffer_) {
        buffer_->removeSource(this);
        buffer_ = nullptr;
    }
    if (source_ != 0) {
        // OpenAL refuses a new buffer (even none) on a playing source.
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
    }
}

bool SoundSource::isPlaying() const {
    if (source_ == 0) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace Kestrum
