#pragma once
// The client's OpenAL device and context, current while this object lives,
// and ALUT (initialised without a context of its own) for loading WAV files.
// Failures are not reported here; they surface at the next OpenAL check.

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace Kestrum {

class AudioDevice {
public:
    // openal-soft's default of 256 sources runs out in a busy wave.
    static constexpr int MonoSources = 4096;

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isOpen() const { return context_ != nullptr; }
    ALCdevice* device() const { return device_; }

private:
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
};

}  // namespace Kestrum
