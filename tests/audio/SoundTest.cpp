// Sound sources and buffers on openal-soft's null device (ALSOFT_DRIVERS=null:
// a working device without output), with WAV files the test writes.

#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alut.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioDevice.h"
#include "audio/SoundBuffer.h"
#include "audio/SoundSource.h"
#include "core/FatalError.h"
#include "render/Camera.h"
#include "support/ChildProcess.h"

using Kestrum::AudioDevice;
using Kestrum::SoundBuffer;
using Kestrum::SoundSource;

namespace {

// Writes the low byte first, the little-endian order that RIFF requires whatever the host's own
// order is. 4000 (0x0FA0) goes out as A0 0F.
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// The low half goes first, so with put16 all four bytes are little-endian: 80000 (0x00013880)
// becomes 80 38 01 00.
void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// A mono 16-bit PCM tone of the given length.
void writeWav(const std::string& path, double seconds, double hertz) {
    // The low rate keeps the files small: ten seconds are 40000 samples, or 80000 bytes of data.
    const uint32_t rate = 4000;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::string wav = "RIFF";
    // The RIFF size counts everything after its own field: 4 bytes of "WAVE", 24 of the fmt chunk
    // and 8 of the data chunk's header make 36, plus two bytes per sample. Two seconds give 16036.
    put32(wav, 36 + samples * 2);
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, rate);
    // Bytes per second, then bytes per frame and bits per sample. The three must agree with the
    // rate and the single 16-bit channel: 4000 * 2 = 8000.
    put32(wav, rate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        const double v = std::sin(2.0 * M_PI * hertz * i / rate) * 8000.0;
        // Goes through int16_t first, because converting a negative double straight to an unsigned
        // type is undefined. A sample of -1 is then stored as 0xFFFF. The amplitude of 8000 stays
        // well inside the 16-bit range.
        put16(wav, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    // A fatal assertion returns from this helper only, so it has to stay a void function.
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(wav.data(), 1, wav.size(), file);
    std::fclose(file);
}

// Asks OpenAL itself and not the wrapper, so a test can compare the two. The initial 0 is none of
// the AL source states and remains if the query fails.
ALint stateOf(const SoundSource& source) {
    ALint state = 0;
    alGetSourcei(source.source(), AL_SOURCE_STATE, &state);
    return state;
}

// Starts at -1 so that a failed query can't be mistaken for 0, which is OpenAL's answer for a
// source with no buffer.
ALint boundTo(const SoundSource& source) {
    ALint buffer = -1;
    alGetSourcei(source.source(), AL_BUFFER, &buffer);
    return buffer;
}

// The WAV files are written once for the suite, while each test gets its own device. Sources and
// buffers are locals of the test bodies, so they are destroyed before TearDown, with the context
// still current, and an error from their destructors is caught there.
class Sound : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // ctest sets it; a direct run of the program gets it here.
        setenv("ALSOFT_DRIVERS", "null", 0);
        dir_ = new std::string(TestSupport::makeTempDir());
        writeWav(*dir_ + "/long.wav", 10.0, 440.0);
        writeWav(*dir_ + "/short.wav", 2.0, 660.0);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        // The driver variable has to be set by now, since openal-soft reads it when it
        // initialises.
        audio_ = std::make_unique<AudioDevice>();
        ASSERT_TRUE(audio_->isOpen());
        // alGetError also clears the stored error, so the test body starts with none pending.
        ASSERT_EQ(alGetError(), AL_NO_ERROR);
    }
    void TearDown() override {
        // Must come before the reset: without a current context there is no error state left to
        // ask.
        EXPECT_EQ(alGetError(), AL_NO_ERROR) << "no OpenAL error may be left for the frame check";
        audio_.reset();
    }
    static std::string path(const char* name) { return *dir_ + "/" + name; }

    static std::string* dir_;
    std::unique_ptr<AudioDevice> audio_;
};

std::string* Sound::dir_ = nullptr;

}  // namespace

// Checks both sides of the binding, the wrapper's pointers and OpenAL's own state, since either
// could change without the other.
TEST_F(Sound, PlayingBindsTheSourceAndStartsIt) {
    SoundBuffer tone(path("long.wav"));
    ASSERT_TRUE(tone.isLoaded());
    SoundSource source(1, 2, -1);
    ASSERT_NE(source.source(), 0u);
    EXPECT_EQ(source.buffer(), nullptr);
    source.play(&tone);
    EXPECT_EQ(source.buffer(), &tone);
    EXPECT_EQ(tone.sources(), std::vector<SoundSource*>{&source});
    EXPECT_EQ(boundTo(source), static_cast<ALint>(tone.buffer()));
    // The tone lasts ten seconds, so it can't run out before the state is read.
    EXPECT_EQ(stateOf(source), AL_PLAYING);
    EXPECT_TRUE(source.isPlaying());
    source.stop();
    EXPECT_EQ(stateOf(source), AL_STOPPED);
}

TEST_F(Sound, PlayingTheSameBufferAgainStartsItFromTheBeginning) {
    SoundBuffer tone(path("long.wav"));
    SoundSource source(0, 0, -1);
    source.play(&tone);
    alSourcef(source.source(), AL_SEC_OFFSET, 8.0f);
    float offset = 0;
    alGetSourcef(source.source(), AL_SEC_OFFSET, &offset);
    // Proves that the jump to 8 s took effect. Otherwise the check after the second play would
    // pass even if nothing had been rewound.
    ASSERT_GE(offset, 8.0f);
    source.play(&tone);
    alGetSourcef(source.source(), AL_SEC_OFFSET, &offset);
    // Playback that had merely gone on would still be at 8 s or later.
    EXPECT_LT(offset, 8.0f);
    EXPECT_EQ(stateOf(source), AL_PLAYING);
    // Binding the same buffer again must not enter the source twice in its list.
    EXPECT_EQ(tone.sources().size(), 1u);
}

TEST_F(Sound, PlayingABThenALeavesTheSourceOnlyInAsList) {
    SoundBuffer a(path("long.wav"));
    SoundBuffer b(path("short.wav"));
    SoundSource source(0, 0, -1);
    source.play(&a);
    // OpenAL refuses a new AL_BUFFER on a source that is playing, so the switch has to stop the
    // source first. An error left by it would show in TearDown.
    source.play(&b);
    EXPECT_TRUE(a.sources().empty());
    EXPECT_EQ(b.sources(), std::vector<SoundSource*>{&source});
    EXPECT_EQ(boundTo(source), static_cast<ALint>(b.buffer()));
    source.play(&a);
    EXPECT_EQ(source.buffer(), &a);
    EXPECT_EQ(a.sources(), std::vector<SoundSource*>{&source});
    EXPECT_TRUE(b.sources().empty());
    EXPECT_EQ(boundTo(source), static_cast<ALint>(a.buffer()));
    EXPECT_EQ(stateOf(source), AL_PLAYING);
}

// OpenAL won't delete a buffer that is still attached to a source, so the buffer's destructor has
// to stop and unbind each source in its list before it frees the name.
TEST_F(Sound, DeletingABufferUnderTwoPlayingSourcesStopsBoth) {
    auto tone = std::make_unique<SoundBuffer>(path("long.wav"));
    SoundBuffer other(path("short.wav"));
    SoundSource first(0, 0, -1);
    SoundSource second(3, 0, -1);
    first.play(tone.get());
    second.play(tone.get());
    ASSERT_EQ(stateOf(first), AL_PLAYING);
    ASSERT_EQ(stateOf(second), AL_PLAYING);

    // Ends the buffer while both sources are alive and playing.
    tone.reset();
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    for (const SoundSource* s : {&first, &second}) {
        EXPECT_EQ(s->buffer(), nullptr);
        EXPECT_EQ(stateOf(*s), AL_STOPPED);
        EXPECT_EQ(boundTo(*s), 0);
    }
    // Both stay usable.
    second.play(&other);
    EXPECT_EQ(stateOf(second), AL_PLAYING);
    EXPECT_EQ(other.sources(), std::vector<SoundSource*>{&second});
}

TEST_F(Sound, DetachingAPlayingSourceStopsItFirst) {
    SoundBuffer tone(path("long.wav"));
    SoundSource source(0, 0, -1);
    source.play(&tone);
    // Unbinding sets AL_BUFFER to 0, which OpenAL also refuses while the source plays, hence the
    // stop before it.
    source.detach();
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(stateOf(source), AL_STOPPED);
    EXPECT_EQ(boundTo(source), 0);
    EXPECT_TRUE(tone.sources().empty());
    source.detach();  // twice is harmless
}

TEST_F(Sound, AMissingFileStaysSilentAndReportsNothing) {
    SoundBuffer missing(path("nothing-here.wav"));
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_EQ(missing.buffer(), 0u);
    // ALUT keeps its own error, apart from alGetError, so a failed load has to leave both clear.
    EXPECT_EQ(alutGetError(), ALUT_ERROR_NO_ERROR);
    SoundSource source(0, 0, -1);
    source.play(&missing);
    source.play(&missing);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_FALSE(source.isPlaying());
    // A buffer without data is still bound like any other, and the second play adds no second
    // entry.
    EXPECT_EQ(missing.sources(), std::vector<SoundSource*>{&source});
}

TEST_F(Sound, SourcesLeaveTheirBufferWhenDeleted) {
    SoundBuffer tone(path("short.wav"));
    {
        SoundSource never(0, 0, -1);  // never played: touches no buffer
        SoundSource played(0, 0, -1);
        played.play(&tone);
        EXPECT_EQ(tone.sources().size(), 1u);
    }
    // The inner scope ended the sources before the buffer. Had one stayed in the list, the buffer
    // would hold a dangling pointer.
    EXPECT_TRUE(tone.sources().empty());
}

TEST_F(Sound, LoopingAndPositionReachOpenAl) {
    SoundSource source(1, 2, 3);
    EXPECT_EQ(source.position(), glm::vec3(1, 2, 3));
    ALint looping = -1;
    alGetSourcei(source.source(), AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_FALSE);
    source.setLooping(true);
    source.setLooping(true);
    EXPECT_TRUE(source.isLooping());
    alGetSourcei(source.source(), AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_TRUE);
    source.setPosition(4, 5, -6);
    float at[3] = {0, 0, 0};
    alGetSourcefv(source.source(), AL_POSITION, at);
    // Exact comparison is fine here, as small whole numbers have exact float values.
    EXPECT_EQ(glm::vec3(at[0], at[1], at[2]), glm::vec3(4, 5, -6));
    EXPECT_EQ(source.position(), glm::vec3(4, 5, -6));
}

TEST_F(Sound, APositionThatIsNotFiniteNeverReachesOpenAl) {
    SoundSource source(0, 0, 0);
    // Moves away from the constructor's position, so that keeping the last good value can be told
    // from falling back to the first.
    source.setPosition(4, 5, -6);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each vector has one bad component, in y, x and z in turn, so a check that skips an axis is
    // found. The whole vector must be refused: the valid 1 and 2 beside the NaN may not get
    // through either.
    for (const glm::vec3& at : {glm::vec3(0, -inf, -1), glm::vec3(inf, 0, 0), glm::vec3(1, 2, nan)}) {
        source.setPosition(at.x, at.y, at.z);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
        float heard[3] = {0, 0, 0};
        alGetSourcefv(source.source(), AL_POSITION, heard);
        EXPECT_EQ(glm::vec3(heard[0], heard[1], heard[2]), glm::vec3(4, 5, -6)) << "where it was last heard";
        EXPECT_EQ(source.position(), glm::vec3(4, 5, -6));
    }
}

// A busy wave: every element and particle holds a source.
TEST_F(Sound, TwoThousandSourcesForABusyWave) {
    SoundBuffer tone(path("short.wav"));
    std::vector<std::unique_ptr<SoundSource>> sources;
    for (int i = 0; i < 2000; ++i) {
        sources.push_back(std::make_unique<SoundSource>(static_cast<float>(i % 40), 1.0f, -1.0f));
        // Stops at the first source that gets no name; all of them stay alive in the vector, so
        // the 2000 exist at once.
        ASSERT_NE(sources.back()->source(), 0u) << "source " << i;
    }
    for (auto& s : sources) {
        s->play(&tone);
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(tone.sources().size(), 2000u);
    // Each destructor takes its source out of the shared buffer's list, which must end empty.
    sources.clear();
    EXPECT_TRUE(tone.sources().empty());
}

// Past the device's limit a source is 0 and its calls are skipped: no error
// is left for the frame check, which would end the program.
TEST_F(Sound, SourcesBeyondTheLimitAreSilentButHarmless) {
    ALCint limit = 0;
    alcGetIntegerv(audio_->device(), ALC_MONO_SOURCES, 1, &limit);
    ASSERT_GE(limit, AudioDevice::MonoSources);
    ALCint stereo = 0;
    alcGetIntegerv(audio_->device(), ALC_STEREO_SOURCES, 1, &stereo);

    SoundBuffer tone(path("short.wav"));
    std::vector<std::unique_ptr<SoundSource>> sources;
    // Uses up both the mono and the stereo allowance, so at least 50 creations go past whatever
    // the device offers.
    const int wanted = limit + stereo + 50;
    for (int i = 0; i < wanted; ++i) {
        sources.push_back(std::make_unique<SoundSource>(0.0f, 0.0f, -1.0f));
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    int silent = 0;
    for (auto& s : sources) {
        if (s->source() == 0) {
            ++silent;
            // Passed on to OpenAL, a source name of 0 would leave an error, so each wrapper call
            // has to check for it.
            s->play(&tone);
            s->setLooping(true);
            s->setPosition(1, 2, 3);
            EXPECT_FALSE(s->isPlaying());
            s->stop();
            s->detach();
        }
    }
    EXPECT_GE(silent, 50);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    sources.clear();
}

// Without a context (a machine with no sound device: the client runs
// silent) nothing reaches OpenAL, whose every call would then leave an error
// for the frame check; the bookkeeping between sources and buffers still
// holds, so the game's code needs no second path.
TEST(SoundWithoutDevice, SourcesBuffersAndChecksDoNothing) {
    const std::string dir = TestSupport::makeTempDir();
    writeWav(dir + "/tone.wav", 1.0, 440.0);
    TestSupport::ChildProcess child([&dir] {
        // The case only means something without a context, so its presence ends the child with a
        // nonzero code.
        if (chdir(dir.c_str()) != 0 || Kestrum::AudioDevice::hasContext()) {
            return 2;
        }
        // The count becomes the child's exit code, and the parent expects 0.
        int failures = 0;
        auto expect = [&failures](bool ok, const char* what) {
            if (!ok) {
                std::fprintf(stderr, "failed: %s\n", what);
                ++failures;
            }
        };
        {
            // The file exists and is valid, so only the lack of a context can keep it from
            // loading.
            auto tone = std::make_unique<SoundBuffer>("tone.wav");
            expect(!tone->isLoaded(), "nothing loaded");
            SoundSource first(0, 0, 0);
            SoundSource second(1, 2, 3);
            expect(first.source() == 0 && second.source() == 0, "no source names");
            first.play(tone.get());
            second.play(tone.get());
            first.setLooping(true);
            first.setPosition(4, 5, 6);
            expect(first.isLooping() && first.position() == glm::vec3(4, 5, 6), "values kept");
            expect(!first.isPlaying(), "not playing");
            // The list keeps the order in which the sources were bound.
            expect(tone->sources() == std::vector<SoundSource*>{&first, &second}, "both bound");
            second.detach();
            expect(second.buffer() == nullptr && tone->sources() == std::vector<SoundSource*>{&first},
                   "detached");
            // The first source is still bound here, so the buffer's end has to clear its pointer
            // even though OpenAL has no part in it.
            tone.reset();
            expect(first.buffer() == nullptr, "unbound by the buffer's end");
            first.stop();
        }
        Kestrum::Camera camera(0.0f, 0.0f, 0.75f, 90.0f, 1.0f, 0.01f, 100.0f);
        camera.setPosition(1.0f, 2.0f, -3.0f);
        Kestrum::drainAlErrors();
        // Would end the process through the crash report if it asked OpenAL.
        Kestrum::checkAlErrors(Kestrum::FatalFrameCheck);
        return failures;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.waitForExit(std::chrono::seconds(20)), 0) << child.output();
    // The child changed into this directory, so a report written to its working directory would be
    // found here.
    EXPECT_FALSE(TestSupport::fileExists(dir + "/CrashReport.txt")) << TestSupport::readFile(dir + "/CrashReport.txt");
}
