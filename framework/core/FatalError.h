#pragma once
// The one way the system fails: a record appended to "CrashReport.txt" and
// exit status 1. The GL and AL checks turn a pending library error into one.

#include <cstdint>

namespace Kestrum {

// Where a fatal error happened; written into the report as its value.
enum FatalCode : int32_t {
    FatalStartup = 1,
    FatalConstructionCheck = 2,
    FatalFrameCheck = 3,
    FatalSpriteset = 6,
    FatalNetworkSetup = 10,
    FatalClientConnect = 11,
};

[[noreturn]] void reportFatal(const char* message, int32_t code);
void checkGlErrors(int32_t code);
void checkAlErrors(int32_t code);

// Empties the GL and AL error queues. Bounded: without an audio device
// openal-soft reports an error on every call.
void drainGlErrors();
void drainAlErrors();

}  // namespace Kestrum
