// The client's application object in a real window (run under xvfb-run with
// Mesa and ALSOFT_DRIVERS=null).

#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "core/FatalError.h"
#include "core/Game.h"
#include "input/InputState.h"
#include "platform/Window.h"
#include "render/Stage.h"
#include "support/ChildProcess.h"
#include "support/ScriptedClock.h"
#include "support/X11Windows.h"

using TestSupport::ScriptedClock;

namespace {

// A game that only counts its ticks. With a scripted clock, the numbers of updates and of rendered
// frames show how the loop divides time into passes and ticks.
class ClientGame : public Kestrum::Game {
public:
    ClientGame() : Game("Brindlemoor window test", false), stage(39.0625f, 15.625f, 7.8125f) { setStage(&stage); }
    void update() override {
        ++updates;
        if (sleepPerUpdate) {
            usleep(1000);
        }
        // The counter has already been raised, so 1 means the first update. The default of -1
        // never matches.
        if (closeAtUpdate == updates) {
            Kestrum::Game::windowCloseCallback();
        }
    }
    // The game takes over the clock. The returned pointer is only for reading the count afterwards
    // and must not be used once the game or its clock is gone.
    ScriptedClock* script(std::vector<double> times) {
        auto clock = std::make_unique<ScriptedClock>(std::move(times));
        ScriptedClock* raw = clock.get();
        setClock(std::move(clock));
        return raw;
    }

    Kestrum::Stage stage;
    int updates = 0;
    int closeAtUpdate = -1;
    bool sleepPerUpdate = false;
};

}  // namespace

// The size is checked twice, in the game's own record and as GLFW reports it. The last check makes
// sure that opening the window and setting up left no GL error pending for later code to trip
// over.
TEST(ClientGame, OpensA700By700WindowWithAtLeastOpenGl13) {
    ClientGame game;
    EXPECT_EQ(Kestrum::Game::windowWidth(), 700);
    EXPECT_EQ(Kestrum::Game::windowHeight(), 700);
    int width = 0;
    int height = 0;
    glfwGetWindowSize(Kestrum::Game::window()->handle(), &width, &height);
    EXPECT_EQ(width, 700);
    EXPECT_EQ(height, 700);
    EXPECT_TRUE(GLEW_VERSION_1_3);
    EXPECT_GE(Kestrum::Game::window()->contextMajorVersion(), 1);
    EXPECT_NE(Kestrum::Game::camera(), nullptr);
    EXPECT_NE(Kestrum::Game::input(), nullptr);
    EXPECT_NE(Kestrum::Game::matrixStack(), nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Nothing asks for a close here: run returns once the four scripted readings are used up.
TEST(ClientGame, FirstPassRunsNoTickBecauseTheSizeReportResetTheClock) {
    ClientGame game;
    ScriptedClock* clock = game.script({0, 100, 100, 100});
    game.run();
    // 100 ms dropped in pass 1; nothing was drawn in it either.
    EXPECT_EQ(game.updates, 0);
    EXPECT_EQ(game.framesRendered(), 0u);
    EXPECT_EQ(clock->readings(), 4);
}

// The first reading only sets the start, and the other five make one pass each. A pass runs at
// most 3 ticks, and the two passes that ran any are the two frames expected.
TEST(ClientGame, DrawsOncePerPassThatRanTicks) {
    ClientGame game;
    game.script({0, 0, 50, 50, 60, 200});
    game.run();
    // Passes: reset, 3 ticks, nothing, 10 ms (not a tick), then 3 of the 9 due.
    EXPECT_EQ(game.updates, 3 + 0 + 3);
    EXPECT_EQ(game.framesRendered(), 2u);
}

// The close is asked for in the first of three ticks due after 50 ms. The other two still run and
// the frame is drawn, but the readings 100 and 150 are never taken.
TEST(ClientGame, CloseRequestFinishesThePassWithItsRender) {
    ClientGame game;
    game.closeAtUpdate = 1;
    ScriptedClock* clock = game.script({0, 0, 50, 100, 150});
    game.run();
    EXPECT_EQ(game.updates, 3);
    EXPECT_EQ(game.framesRendered(), 1u);
    EXPECT_EQ(clock->readings(), 3);
    EXPECT_FALSE(game.isRunning());
}

// With no stage, render must return without counting a frame. Setting the stage again shows that
// the same game can go on drawing.
TEST(ClientGame, RenderWithoutStageSwapsNothing) {
    ClientGame game;
    game.setStage(nullptr);
    game.render();
    EXPECT_EQ(game.framesRendered(), 0u);
    game.setStage(&game.stage);
    game.render();
    EXPECT_EQ(game.framesRendered(), 1u);
}

TEST(ClientGame, FrameShowsTheStageClearColour) {
    ClientGame game;
    // Multisampled front buffers read back black under Mesa: read the back
    // buffer of a frame drawn without the swap.
    game.stage.render(true, true);
    unsigned char pixel[4] = {};
    glReadPixels(350, 350, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], 108, 2);  // 100/237 of 255
    EXPECT_NEAR(pixel[1], 160, 2);
    EXPECT_EQ(pixel[2], 255);
}

TEST(ClientGame, WindowManagerCloseRequestEndsTheLoopAndKeepsTheWindow) {
    ClientGame game;
    game.sleepPerUpdate = true;  // give the X server time to deliver the request
    std::vector<double> times;
    for (int i = 0; i < 20000; ++i) {
        // 20 ms is time for one tick but not for two, which is why frames and updates are equal
        // below. With at least 1 ms of sleep per update, the 20000 readings leave the request
        // about twenty seconds to arrive.
        times.push_back(20.0 * i);
    }
    ScriptedClock* clock = game.script(times);
    ASSERT_TRUE(TestSupport::requestWindowClose(getpid()));
    game.run();
    EXPECT_FALSE(game.isRunning());
    EXPECT_GE(game.updates, 1);
    EXPECT_LT(clock->readings(), 20000) << "the close request never arrived";
    EXPECT_EQ(game.framesRendered(), static_cast<uint64_t>(game.updates));
    // The loop has stopped, yet GLFW's own close flag is clear again, so the window can still be
    // used.
    EXPECT_FALSE(glfwWindowShouldClose(Kestrum::Game::window()->handle()));
}

TEST(ClientGame, CharactersAboveLatin1AreDropped) {
    ClientGame game;
    Kestrum::InputState* input = Kestrum::Game::input();
    input->clearTick();
    Kestrum::Game::charCallback('a');
    Kestrum::Game::charCallback(0xE9);    // é stays one byte
    Kestrum::Game::charCallback(0x20AC);  // € is dropped
    Kestrum::Game::charCallback('b');
    // The literal is in two parts because b is a hex digit and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(input->typedText(), std::string("a\xE9" "b"));
    game.pollInput();
    EXPECT_EQ(input->typedText(), "");
}

TEST(ClientGame, GlCheckLetsStackErrorsPassAndReportsOthers) {
    // The fast style forks at the statement itself, so the child has the GL context, the pending
    // error and the working directory set up here.
    GTEST_FLAG_SET(death_test_style, "fast");
    ClientGame game;
    const std::string dir = TestSupport::makeTempDir();
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The crash report is written to the working directory, so the test moves to a temporary one
    // and goes back at the end for the tests that follow.
    ASSERT_EQ(chdir(dir.c_str()), 0);

    glMatrixMode(GL_MODELVIEW);
    GLint depth = 0;
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &depth);
    // The stack starts with one matrix, so only depth - 1 of these depth + 1 pushes fit and the
    // last two overflow.
    for (int i = 0; i <= depth; ++i) {
        glPushMatrix();
    }
    Kestrum::checkGlErrors(3);  // a stack overflow passes silently
    // The last of these pops finds only the bottom matrix and underflows. Draining the errors
    // afterwards leaves GL_INVALID_ENUM as the only one the next check can find.
    for (int i = 0; i < depth; ++i) {
        glPopMatrix();
    }
    Kestrum::drainGlErrors();

    glEnable(0xFFFF);  // GL_INVALID_ENUM
    EXPECT_EXIT(Kestrum::checkGlErrors(3), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(TestSupport::readFile(dir + "/CrashReport.txt"), "GL error: GL_INVALID_ENUM\nError Value: 3\n");
    ASSERT_EQ(chdir(previous), 0);
}
