/*
 * Turns pending GL, AL and ALUT errors into a report line and ends the process. The check
 * functions read the library's error state, map the code to a text and pass it to reportFatal(),
 * which does not return; a code without a text lets the program go on. The drain functions discard
 * errors instead, so that a later check sees only what happened after them.
 */
#include "core/FatalError.h"

#include <AL/al.h>
#include <AL/alut.h>
#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/AudioDevice.h"

namespace Kestrum {

namespace {

constexpr int MaxDrainedErrors = 64;

const char* glErrorText(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM: return "GL error: GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL error: GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL error: GL_INVALID_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL error: GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL error: GL_INVALID_FRAMEBUFFER_OPERATION";
    default: return nullptr;  // no error, or a stack error that is let pass
    }
}

const char* alErrorText(ALenum error) {
    switch (error) {
    case AL_INVALID_NAME: return "AL error: AL_INVALID_NAME";
    case AL_INVALID_ENUM: return "AL error: AL_INVALID_ENUM";
    case AL_INVALID_VALUE: return "AL error: AL_INVALID_VALUE";
    case AL_INVALID_OPERATION: return "AL error: AL_INVALID_OPERATION";
    case AL_OUT_OF_MEMORY: return "AL error: AL_OUT_OF_MEMORY";
    default: return nullptr;
    }
}

}  // namespace

void reportFatal(const char* message, int32_t code) {
    // If the report cannot be opened, the process still ends with status 1.
    if (FILE* file = std::fopen("CrashReport.txt", "a+")) {
        // Written, never used as a format: messages may carry paths and names.
        std::fputs(message ? message : "", file);
        std::fprintf(file, "\nError Value: %d\n", static_cast<int>(code));
        std::fclose(file);
    }
    // std::exit destroys static objects but does not unwind the stack, so destructors of the
    // callers' local objects do not run.
    std::exit(1);
}

void checkGlErrors(int32_t code) {
    // glGetError() clears the flag it returns, so an error that is let pass here does not come
    // back at the next check.
    if (const char* text = glErrorText(glGetError())) {
        reportFatal(text, code);
    }
}

void checkAlErrors(int32_t code) {
    // A silent game (no sound device) has no OpenAL to ask.
    if (!AudioDevice::hasContext()) {
        return;
    }
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        return;
    }
    if (const char* text = alErrorText(error)) {
        reportFatal(text, code);
    }
    const ALenum alutError = alutGetError();
    if (alutError != ALUT_ERROR_NO_ERROR) {
        const std::string text = std::string("ALUT error: UNKNOWN FLAG") + alutGetErrorString(alutError);
        reportFatal(text.c_str(), code);
    }
}

void drainGlErrors() {
    // The empty body is enough, because reading an error removes it. The counter is tested first,
    // so at most 64 reads are made.
    for (int i = 0; i < MaxDrainedErrors && glGetError() != GL_NO_ERROR; ++i) {
    }
}

void drainAlErrors() {
    if (!AudioDevice::hasContext()) {
        return;
    }
    for (int i = 0; i < MaxDrainedErrors && alGetError() != AL_NO_ERROR; ++i) {
    }
}

}  // namespace Kestrum
