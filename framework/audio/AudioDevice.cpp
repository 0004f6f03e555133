#include "audio/AudioDevice.h"

#include <AL/alc.h>
#include <AL/alut.h>

namespace Kestrum {

AudioDevice::AudioDevice() {
    device_ = alcOpenDevice(nullptr);
    const ALCint attributes[] = {ALC_MONO_SOURCES, MonoSources, 0};
    context_ = device_ ? alcCreateContext(device_, attributes) : nullptr;
    alcMakeContextCurrent(context_);
    alutInitWithoutContext(nullptr, nullptr);
}

AudioDevice::~AudioDevice() {
    alcMakeContextCurrent(nullptr);
    if (context_) {
        alcDestroyContext(context_);
    }
    if (device_) {
        alcCloseDevice(device_);
    }
    alutExit();
}

}  // namespace Kestrum
