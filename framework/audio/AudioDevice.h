#pragma once
// The client's OpenAL device and context, current while this object lives,
// and ALUT (initialised without a context of its own) for loading WAV files.
// A machine without a sound device still plays: when the device or the
// context cannot be made, this says so once on stderr and the game runs
// silent, every OpenAL call skipped (without a context openal-soft answers
// each one with an error, which the frame check would make fatal).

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

    // True when an OpenAL context is current, so AL calls may be made.
    static bool hasContext();

private:
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
};

}  // namespace Kestrum
