// Feeds arbitrary packets on every channel into the real game client (its
// window, GL under Mesa, the images and the null sound device; it needs an X
// display), with ticks, drawn frames, key presses and typed characters in
// between: the game's own event, text and object handlers, its object
// factory with every type id and any state byte, and its level changes.
//
// A client takes seconds to start under the sanitizers (llvmpipe compiles
// its shaders for every new context), so one client serves every input: each
// starts from the game's own lost-connection path, both game levels emptied,
// the match reset by the server's events and the generator reseeded, and
// then enters the lobby as after a connect. A lost connection takes it back
// to the connect screen, where keys are not sent (ENTER there would reach
// for a server).
//
// Script records:  FF          one client tick
//                  FE          one drawn frame (with the GL and AL checks)
//                  FD          the connection is lost
//                  FC k        key k of a small table, pressed and let go
//                  FB c        character c typed
//                  c  n ..     a packet of n bytes on channel c % 16

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "CoglingGame.h"
#include "Globals.h"
#include "core/Random.h"
#include "input/InputState.h"
#include "levels/ClientInitLevel.h"
#include "levels/FightLevel.h"
#include "levels/WaitLevel.h"
#include "net/Channels.h"
#include "net/GameMessages.h"
#include "net/ObjectMessages.h"
#include "support/net/ByteFeed.h"
#include "support/net/Encoded.h"
#include "support/net/FakeEvents.h"

namespace {

constexpr uint8_t Tick = 0xFF;
constexpr uint8_t Frame = 0xFE;
constexpr uint8_t LoseConnection = 0xFD;
constexpr uint8_t Key = 0xFC;
constexpr uint8_t Character = 0xFB;

// The keys the game reads as presses.
constexpr int Keys[] = {GLFW_KEY_F4,    GLFW_KEY_TAB, GLFW_KEY_ENTER, GLFW_KEY_ESCAPE, GLFW_KEY_BACKSPACE,
                        GLFW_KEY_SPACE, GLFW_KEY_W,   GLFW_KEY_UP,    GLFW_KEY_LEFT,   GLFW_KEY_RIGHT,
                        GLFW_KEY_A,     GLFW_KEY_D,   GLFW_KEY_V,     GLFW_KEY_DELETE};

class Client : public ::CoglingGame::CoglingGame {
public:
    using CoglingGame::onDisconnected;

    // As fresh as a client that has just connected.
    void reset() {
        onDisconnected();
        ::CoglingGame::waitLevel->clear();
        ::CoglingGame::fightLevel->clear();
        input()->clearTick();
        Kestrum::srand15(1);
        // The wave back to 0 first: the back-to-lobby then ends the match.
        deliver(Kestrum::EventChannel, ::CoglingGame::encodeWaveComplete(0));
        deliver(Kestrum::EventChannel, ::CoglingGame::encodeBackToLobby());
        deliver(Kestrum::EventChannel, ::CoglingGame::encodeReadyCount(0));
        deliver(Kestrum::EventChannel, ::CoglingGame::encodePlayerCount(1));
        deliver(Kestrum::ObjectChannel,
                TestSupport::encoded(Kestrum::LevelChange{::CoglingGame::WaitLevelId, 0, {}}));
    }

    void deliver(uint8_t channel, const std::vector<uint8_t>& bytes) {
        const ENetEvent event = TestSupport::receiveEvent(serverPeer(), channel, bytes);
        clientReceive(event);
        enet_packet_destroy(event.packet);
    }
    void tick() {
        input()->clearTick();
        update();
    }
    bool atConnectScreen() const { return currentLevel() == ::CoglingGame::clientInitLevel; }
};

// The game loads its images and sounds by relative paths; the fuzzer runs
// in a folder of its own, which is made to see the build's.
void seeRuntimeFolder() {
    for (const char* folder : {"img", "sound"}) {
        struct stat info;
        if (stat(folder, &info) != 0) {
            const std::string target = std::string(BRINDLEMOOR_RUN_DIR) + "/" + folder;
            if (symlink(target.c_str(), folder) != 0) {
                std::perror(folder);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Mesa's simplest rasteriser on the calling thread: several times
    // faster here than llvmpipe, which compiles and threads for every state.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    glfwSetErrorCallback([](int code, const char* text) { std::fprintf(stderr, "GLFW error %x: %s\n", code, text); });
    // libFuzzer ignores this function's result: without a window every
    // input would meet a game that was never made.
    if (!glfwInit()) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "The game client fuzzer needs an X display (xvfb-run -a); DISPLAY is %s.\n",
                     display && *display ? display : "not set");
        std::exit(1);
    }
    seeRuntimeFolder();
    // Made before the inputs, so that the sanitizer's per-input leak check
    // does not see it; it lives as long as the process.
    static Client* const game = [] {
        auto* client = new Client;
        client->init();
        // Frames are fuzzed for what they draw, not for their pixels: a
        // few pixels keep the rasteriser from taking most of the time.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 8, 8);
        return client;
    }();
    (void)game;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& game = static_cast<Client&>(*::CoglingGame::CoglingGame::instance());
    game.reset();

    TestSupport::ByteFeed feed(data, size);
    while (!feed.empty()) {
        const uint8_t tag = feed.next();
        switch (tag) {
        case Tick:
            game.tick();
            break;
        case Frame:
            game.prepareFrame();
            game.render();
            break;
        case LoseConnection:
            game.onDisconnected();
            break;
        case Key: {
            const int key = Keys[feed.next() % (sizeof Keys / sizeof Keys[0])];
            if (!game.atConnectScreen()) {
                Kestrum::Game::keyCallback(key, GLFW_PRESS);
                Kestrum::Game::keyCallback(key, GLFW_RELEASE);
                game.update();
            }
            break;
        }
        case Character: {
            const uint8_t character = feed.next();
            if (!game.atConnectScreen()) {
                Kestrum::Game::charCallback(character);
            }
            break;
        }
        default:
            game.deliver(tag % 16, feed.take(feed.next()));
            break;
        }
    }
    game.tick();
    return 0;
}
