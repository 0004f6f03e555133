#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/FatalError.h"
#include "support/ChildProcess.h"

using namespace Kestrum;
using TestSupport::makeTempDir;
using TestSupport::readFile;

namespace {

constexpr const char* ChildDirVariable = "BRINDLEMOOR_FATAL_TEST_DIR";

// Runs each test in a fresh working directory: the report lands there.
class FatalErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The child forks right here and so writes into this test's directory.
        GTEST_FLAG_SET(death_test_style, "fast");
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        previous_ = buffer;
        // A re-executed death test child writes where its parent reads.
        const char* inherited = std::getenv(ChildDirVariable);
        dir_ = inherited ? inherited : makeTempDir();
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(previous_.c_str()), 0); }

    std::string report() const { return readFile(dir_ + "/CrashReport.txt"); }

    std::string previous_;
    std::string dir_;
};

}  // namespace

TEST_F(FatalErrorTest, RecordsAreAppendedInOrderAndTheProcessExitsWithOne) {
    EXPECT_EXIT(reportFatal("Error. Unable to initialize GLFW.", 1), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(reportFatal("An error occurred while initializing ENet.\n", 10), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(report(),
              "Error. Unable to initialize GLFW.\nError Value: 1\n"
              "An error occurred while initializing ENet.\n\nError Value: 10\n");
}

TEST_F(FatalErrorTest, MessageIsWrittenNotFormatted) {
    EXPECT_EXIT(reportFatal("Error. Unable to load Spriteset texture img/%s%n.png", 6),
                ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(report(), "Error. Unable to load Spriteset texture img/%s%n.png\nError Value: 6\n");
}

TEST_F(FatalErrorTest, NegativeCodeIsWrittenSigned) {
    EXPECT_EXIT(reportFatal("x", -3), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(report(), "x\nError Value: -3\n");
}

TEST_F(FatalErrorTest, UnwritableReportStillExits) {
    ASSERT_EQ(chdir("/proc"), 0);
    EXPECT_EXIT(reportFatal("nowhere to write", 1), ::testing::ExitedWithCode(1), "");
}

// OpenAL on the null device: a real context whose errors the check reads.
TEST_F(FatalErrorTest, AlCheckReportsAPendingErrorAndPassesWhenThereIsNone) {
    ALCdevice* device = alcOpenDevice(nullptr);
    ASSERT_NE(device, nullptr) << "run with ALSOFT_DRIVERS=null";
    ALCcontext* context = alcCreateContext(device, nullptr);
    ASSERT_TRUE(alcMakeContextCurrent(context));
    drainAlErrors();

    checkAlErrors(3);  // nothing pending: returns

    alSourcei(987654, AL_LOOPING, AL_TRUE);  // no such source
    // OpenAL's mixer thread may hold a lock at a plain fork and hang the
    // child: this one is started afresh and runs up to here again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(setenv(ChildDirVariable, dir_.c_str(), 1), 0);
    EXPECT_EXIT(checkAlErrors(3), ::testing::ExitedWithCode(1), "");
    unsetenv(ChildDirVariable);
    EXPECT_EQ(report(), "AL error: AL_INVALID_NAME\nError Value: 3\n");

    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
