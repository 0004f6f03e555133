#include "audio/SoundBuffer.h"

#include <AL/al.h>
#include <AL/alut.h>

#include <algorithm>

#include "audio/AudioDevice.h"
#include "audio/SoundSource.h"

namespace Kestrum {

static_assert(sizeof(ALuint) == sizeof(uint32_t), "OpenAL names are 32-bit");

SoundBuffer::SoundBuffer(std::string fileName) : fileName_(std::move(fileName)) {
    if (!AudioDevice::hasContext()) {
        // A silent game loads nothing; sources bound to it play nothing.
        return;
    }
    buffer_ = alutCreateBufferFromFile(fileName_.c_str());
    if (buffer_ == AL_NONE) {
        // Silent by design; the pending ALUT error would only mislabel a
        // later OpenAL failure.
        alutGetError();
    }
}

SoundBuffer::~SoundBuffer() {
    // Newest first: each leaves the end of the list.
    while (!sources_.empty()) {
        sources_.back()->detach();
    }
    if (buffer_ != 0) {
        const ALuint name = buffer_;
        alDeleteBuffers(1, &name);
    }
}

void SoundBuffer::addSource(SoundSource* source) {
    sources_.push_back(source);
}

void SoundBuffer::removeSource(SoundSource* source) {
    const auto it = std::find(sources_.rbegin(), sources_.rend(), source);
    if (it != sources_.rend()) {
        sources_.erase(std::next(it).base());
    }
}

}  // namespace Kestrum
