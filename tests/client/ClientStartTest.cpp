// The real client with the generated assets: it starts, loads every image
// and sound, and shows the connect screen.

#include <gtest/gtest.h>

#include <GL/glew.h>
#include <AL/al.h>

#include <vector>

#include "CoglingGame.h"
#include "Globals.h"
#include "Resources.h"
#include "audio/SoundBuffer.h"
#include "levels/ClientInitLevel.h"
#include "render/Stage.h"
#include "render/Spriteset2D.h"
#include "render/Spriteset3D.h"
#include "render/SpritesetTiled.h"
#include "support/ChildProcess.h"
#include "support/Screenshot.h"
#include "support/WorkingDir.h"

using namespace CoglingGame;

namespace {

// Holds the working directory and no game, so each test decides when its game begins and ends.
class ClientStart : public ::testing::Test {
protected:
    TestSupport::WorkingDir dir_{TestSupport::makeRuntimeDir()};
};

// The resource globals as they stand now.
std::vector<const Kestrum::Spriteset*> sheets() {
    // The vector copies the pointers at the moment of the call. One built while the game lived
    // would keep the old addresses, so the checks call this again after the game has ended.
    return {fontSheet,  cogSheet,   cog2Sheet,   powerSheet,  ammo1Sheet,  ammo6Sheet,  ammo3Sheet,  ammo0Sheet,
            ammo4Sheet, ammo5Sheet, enemy1Sheet, enemy2Sheet, enemy3Sheet, enemy4Sheet, whiteSheet,  tile0Sheet,
            tile1Sheet, tile2Sheet, tile3Sheet,  tile8Sheet,  tile12Sheet, tile6Sheet,  tile4Sheet,  tile5Sheet,
            tile7Sheet, tile9Sheet, tile10Sheet, tile11Sheet, tile9Panel,  tile13Panel};
}

std::vector<const Kestrum::SoundBuffer*> sounds() {
    return {balloonSound, beginSound, birdsSound,   enemy1Sound, enemy2Sound, enemy3Sound, exp1Sound,
            exp2Sound,    exp3Sound,  hurtSound,    loseSound,   missSound,   powerupSound, equipSound,
            healSound,    sys1Sound,  sys2Sound,    sys3Sound,   winSound,    flameSound};
}

}  // namespace

TEST_F(ClientStart, LoadsEverythingAndShowsTheConnectScreen) {
    ::CoglingGame::CoglingGame game;
    game.init();

    for (const Kestrum::Spriteset* sheet : sheets()) {
        ASSERT_NE(sheet, nullptr);
        // OpenGL uses the name 0 for no texture, so a sheet whose image failed to load would show
        // up here.
        EXPECT_NE(sheet->texture(), 0u);
    }
    for (const Kestrum::SoundBuffer* sound : sounds()) {
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(sound->isLoaded()) << sound->fileName();
    }

    EXPECT_EQ(game.currentLevel(), clientInitLevel);
    EXPECT_EQ(game.stage(), clientInitLevel->stage());
    EXPECT_EQ(game.levels().size(), 2u);
    // OpenGL and OpenAL keep an error until it is read, so one check after init covers the whole
    // loading phase.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(alGetError(), AL_NO_ERROR);

    // Long enough for the cover to slide away.
    for (int tick = 0; tick < 30; ++tick) {
        game.update();
    }
    // The ticks above only advance the game. The picture has to be prepared and rendered before
    // the back buffer is read, or the screenshot would not show the current state.
    game.prepareFrame();
    game.stage()->render(true, true);
    const TestSupport::Screenshot shot = TestSupport::readBackBuffer(700, 700);
    EXPECT_TRUE(TestSupport::saveArtefact(shot, "connect-screen.png"));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ClientStart, TheGameLeavesNoResourceGlobalPointingAtWhatItFreed) {
    {
        ::CoglingGame::CoglingGame game;
        game.init();
    }
    // The inner block has ended and destroyed the game, so a global that is not null here would
    // point at freed memory.
    for (const Kestrum::Spriteset* sheet : sheets()) {
        EXPECT_EQ(sheet, nullptr);
    }
    for (const Kestrum::SoundBuffer* sound : sounds()) {
        EXPECT_EQ(sound, nullptr);
    }
}

TEST(ClientTitle, IsBrindlemoorInSixteenOfTwentyDraws) {
    int brindlemoor = 0;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) {
        // The addresses are made up and serve as seeds that are never read through. They run in
        // steps of 977 from 4096, so the second is 5073.
        const void* address = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x1000 + 977 * i));
        const std::string title = ::CoglingGame::CoglingGame::randomTitle(address);
        // The same address must give the same title again, so the draw depends on its argument and
        // not on hidden state.
        EXPECT_EQ(title, ::CoglingGame::CoglingGame::randomTitle(address));
        brindlemoor += title == "Brindlemoor" ? 1 : 0;
    }
    // The expected count is 2000 * 16 / 20 = 1600 with a tolerance of 100, so 1500 to 1700 passes.
    // Multiplying first matters, as 16 / 20 alone is 0 in integers.
    EXPECT_NEAR(brindlemoor, draws * 16 / 20, draws / 20);
}
