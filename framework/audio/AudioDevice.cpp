/*
 * The constructor ends with device and context both set or both null, and the destructor undoes
 * whatever was set in reverse order.
 */
#include "audio/AudioDevice.h"

#include <AL/alc.h>
#include <AL/alut.h>

#include <cstdio>

namespace Kestrum {

AudioDevice::AudioDevice() {
    device_ = alcOpenDevice(nullptr);
    if (device_) {
        const ALCint attributes[] = {ALC_MONO_SOURCES, MonoSources, 0};
        context_ = alcCreateContext(device_, attributes);
        // A context that cannot be made current is destroyed, so a non-null context_ means that
        // this step succeeded.
        if (context_ && alcMakeContextCurrent(context_) != ALC_TRUE) {
            alcDestroyContext(context_);
            context_ = nullptr;
        }
    }
    if (!context_) {
        std::fprintf(stderr, "%s\n",
                     device_ ? "Warning: no sound context could be made on the sound device; playing without sound."
                             : "Warning: no sound device could be opened; playing without sound.");
        if (device_) {
            alcCloseDevice(device_);
            device_ = nullptr;
        }
    }
    alutInitWithoutContext(nullptr, nullptr);
}

AudioDevice::~AudioDevice() {
    if (context_) {
        // OpenAL does not destroy a current context, and a device closes only once its contexts
        // are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) {
        alcCloseDevice(device_);
    }
    alutExit();
}

bool AudioDevice::hasContext() {
    return alcGetCurrentContext() != nullptr;
}

}  // namespace Kestrum
