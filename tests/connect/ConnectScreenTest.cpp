// The connect screen of the real client game in a window (under xvfb-run),
// fed key events through the window callbacks, against a bare ENet server
// in this process; and the fight arena's client presentation.

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <enet/enet.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "CoglingGame.h"
#include "Globals.h"
#include "input/InputState.h"
#include "levels/ClientInitLevel.h"
#include "levels/FightLevel.h"
#include "net/Channels.h"
#include "platform/Window.h"
#include "render/DrawableInterface.h"
#include "render/Stage.h"
#include "support/ChildProcess.h"
#include "support/ClientDriver.h"
#include "support/PrivateDisplay.h"
#include "support/ServerProcess.h"
#include "support/WorkingDir.h"

using namespace std::chrono_literals;
using namespace CoglingGame;

namespace {

// A bare ENet server: only its connect and disconnect events matter here.
class BareServer {
public:
    // The address is value-initialised, so its port is 0 and the system picks a free one, which
    // port() reads back from the host. If the host cannot be created, host_ stays null and the
    // other methods do nothing or return 0.
    BareServer() {
        ENetAddress address{};
        address.host = ENET_HOST_ANY;
        host_ = enet_host_create(&address, 4, Kestrum::ChannelCount, 0, 0);
        if (host_) {
            // ENet cannot read compressed datagrams without a matching compressor, so this is set
            // before any client can connect.
            enet_host_compress_with_range_coder(host_);
        }
    }
    ~BareServer() {
        if (host_) {
            enet_host_destroy(host_);
        }
    }
    // 0 stands for a host that could not be created; a test checks for it before connecting.
    uint16_t port() const { return host_ ? host_->address.port : 0; }
    // Drains the events that are waiting and returns at once, because the time-out is 0. ENet
    // answers handshakes and notices disconnects only inside this call, so it has to be repeated
    // for as long as a test expects the server to react.
    void service() {
        ENetEvent event;
        while (host_ && enet_host_service(host_, &event, 0) > 0) {
            connects += event.type == ENET_EVENT_TYPE_CONNECT ? 1 : 0;
            disconnects += event.type == ENET_EVENT_TYPE_DISCONNECT ? 1 : 0;
            // A receive event hands the packet to the caller, who must destroy it even though its
            // content is of no interest.
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
            }
        }
    }
    int connects = 0;
    int disconnects = 0;

private:
    ENetHost* host_ = nullptr;
};

class ConnectScreen : public ::testing::Test {
protected:
    // The data file holds name, address and port, one per line. It has to be complete before the
    // game is built and initialised; the temporary stream closes at the end of its statement,
    // which ensures that.
    void start(const char* dataFile = nullptr) {
        if (dataFile) {
            std::ofstream("data.txt") << dataFile;
        }
        game_ = std::make_unique<::CoglingGame::CoglingGame>();
        game_->init();
        screen_ = clientInitLevel;
    }

    // One tick in which key went down and up again.
    void press(int key) {
        // Clearing comes before the callbacks: the input of the previous tick must not count
        // again, while the new events must still be there when update() runs.
        input().clearTick();
        Kestrum::Game::keyCallback(key, GLFW_PRESS);
        Kestrum::Game::keyCallback(key, GLFW_RELEASE);
        game_->update();
    }
    // The whole text arrives within a single tick, unlike press(), which spends one tick on each
    // key.
    void type(const std::string& text) {
        input().clearTick();
        for (char c : text) {
            // Without the cast a char above 0x7F could be negative and turn into a huge code
            // point.
            Kestrum::Game::charCallback(static_cast<unsigned char>(c));
        }
        game_->update();
    }
    void tick() {
        input().clearTick();
        game_->update();
    }
    // Enters the three fields from empty ones and confirms the port.
    void enter(const std::string& address, const std::string& port) {
        // Each text and each Enter gets its own tick, so a field is filled before it is confirmed.
        // The last Enter is also the last tick: what a test checks right after enter() is the
        // state that this very update left.
        type("Ann");
        press(GLFW_KEY_ENTER);
        type(address);
        press(GLFW_KEY_ENTER);
        type(port);
        press(GLFW_KEY_ENTER);
    }
    // Ticks (and services server) until done or time is up.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, BareServer* server = nullptr) {
        // Client and server share this thread, so neither may block: each round ticks the game
        // once and then services the server. The condition is tested before the deadline, so one
        // that comes true in the last round still counts.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            tick();
            if (server) {
                server->service();
            }
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    void expectScreen(const std::string& prompt, const std::string& field, bool fieldVisible = true) {
        EXPECT_EQ(screen_->promptText(), prompt);
        EXPECT_EQ(screen_->fieldText(), field);
        EXPECT_EQ(screen_->isFieldVisible(), fieldVisible);
    }
    static Kestrum::InputState& input() { return *Kestrum::Game::input(); }

    // Left last, after the game has gone.
    TestSupport::WorkingDir runtimeDir_{TestSupport::makeRuntimeDir()};
    // Outlives the game's window where a test gives it one.
    std::unique_ptr<TestSupport::PrivateDisplay> display_;
    std::unique_ptr<::CoglingGame::CoglingGame> game_;
    ClientInitLevel* screen_ = nullptr;
};

}  // namespace

TEST_F(ConnectScreen, RemembersTheFieldsAndStepsThroughThePrompts) {
    start("Ann\nhost\n1234");
    expectScreen("Enter name:", "Ann");
    press(GLFW_KEY_ENTER);
    expectScreen("Enter IP:", "host");
    press(GLFW_KEY_ENTER);
    expectScreen("Enter port:", "1234");
    // The remembered text is extended, not replaced: "1234" becomes "12345x", and Backspace takes
    // the x off again.
    type("5x");
    press(GLFW_KEY_BACKSPACE);
    expectScreen("Enter port:", "12345");
    press(GLFW_KEY_ESCAPE);
    expectScreen("Enter IP:", "host");
    type(".example");
    press(GLFW_KEY_ENTER);
    EXPECT_EQ(screen_->serverAddress(), "host.example");
    // The first Escape leads from the port to the address, the second from the address to the
    // name.
    press(GLFW_KEY_ESCAPE);
    press(GLFW_KEY_ESCAPE);
    expectScreen("Enter name:", "Ann");
    EXPECT_FALSE(game_->isConnected());
}

TEST_F(ConnectScreen, TheCoverSlidesOffInTwentyTicksAndGivesNoPlayInputBack) {
    start();
    EXPECT_TRUE(coverBanner->isVisible());
    EXPECT_EQ(coverBanner->x(), 0.0f);
    EXPECT_FALSE(::CoglingGame::CoglingGame::inputEnabled());
    // The cover travels 1000 units in these 20 ticks and is still visible at the end of them; only
    // the 21st tick hides it. The 40 ticks after that show that it neither moves on nor enables
    // the play input.
    for (int i = 0; i < 20; ++i) {
        tick();
    }
    EXPECT_EQ(coverBanner->x(), -1000.0f);
    EXPECT_TRUE(coverBanner->isVisible());
    tick();
    EXPECT_FALSE(coverBanner->isVisible());
    EXPECT_EQ(coverBanner->x(), -1000.0f);
    for (int i = 0; i < 40; ++i) {
        tick();
    }
    EXPECT_FALSE(::CoglingGame::CoglingGame::inputEnabled());
    EXPECT_EQ(coverBanner->x(), -1000.0f);
}

TEST_F(ConnectScreen, APortOutside1To65535KeepsThePortPrompt) {
    start();
    expectScreen("Enter name:", "");
    enter("127.0.0.1", "");
    // 70000 and -1 would become 4464 and 65535 if they were cut to 16 bits, so they show that the
    // range is checked on the full number.
    for (const char* port : {"", "ab", "0", "70000", "-1"}) {
        SCOPED_TRACE(port);
        // A refused port stays in the field, so it is removed one character per tick before the
        // next one is typed.
        while (!screen_->fieldText().empty()) {
            press(GLFW_KEY_BACKSPACE);
        }
        type(port);
        press(GLFW_KEY_ENTER);
        EXPECT_FALSE(screen_->isConnecting());
        expectScreen("Enter port:", port);
        // No network host exists, so the refusal came before any attempt to connect.
        EXPECT_EQ(Kestrum::NetworkedGame::host(), nullptr);
    }
}

TEST_F(ConnectScreen, AnAddressLongerThanTheFieldShowsIsKeptWhole) {
    start();
    type("Ann");
    press(GLFW_KEY_ENTER);
    const std::string address = "a-rather-long-server-name.example.org";
    type(address);
    // Drawing lays the field out; its box holds about fifteen characters.
    game_->prepareFrame();
    // The frame is drawn between typing and confirming, because the layout is what could shorten
    // the text. The address has 37 characters, far more than the box shows.
    game_->stage()->render(true, true);
    press(GLFW_KEY_ENTER);
    EXPECT_EQ(screen_->serverAddress(), address);
    press(GLFW_KEY_ESCAPE);
    expectScreen("Enter IP:", address);
}

TEST_F(ConnectScreen, AnAddressThatDoesNotResolveReturnsToThePortPrompt) {
    start();
    enter("", "9876");
    // No tick runs after the confirming Enter, so the attempt must have failed within that same
    // update.
    EXPECT_FALSE(screen_->isConnecting());
    expectScreen("Enter port:", "9876");
    EXPECT_EQ(Kestrum::NetworkedGame::host(), nullptr);
}

TEST_F(ConnectScreen, EscapeWhileConnectingLeavesNoPeerOnTheServer) {
    start();
    BareServer server;
    ASSERT_NE(server.port(), 0);
    enter("127.0.0.1", std::to_string(server.port()));
    // While connecting, the field is hidden but keeps its text, which is why the port is back
    // after Escape.
    expectScreen("Connecting...", std::to_string(server.port()), false);
    // The two ends learn of the connection at different moments, so both are awaited.
    ASSERT_TRUE(runUntil([&] { return server.connects == 1 && game_->isConnected(); }, 5s, &server));
    // Connected, but the lobby has not come: the screen still waits.
    EXPECT_EQ(game_->currentLevel(), screen_);
    // The fields are saved once the connection stands, in the order start() writes them and
    // without a final newline.
    EXPECT_EQ(TestSupport::readFile("data.txt"), "Ann\n127.0.0.1\n" + std::to_string(server.port()));

    press(GLFW_KEY_ESCAPE);
    expectScreen("Enter port:", std::to_string(server.port()));
    EXPECT_FALSE(game_->isConnected());
    EXPECT_EQ(Kestrum::NetworkedGame::host(), nullptr);
    // Told at once, well before any time-out would end the peer.
    EXPECT_TRUE(runUntil([&] { return server.disconnects == 1; }, 2s, &server));

    // And a new attempt starts afresh.
    press(GLFW_KEY_ENTER);
    // Enter alone is enough, since all three fields were kept. The server counts on, so the second
    // connection shows as 2.
    EXPECT_TRUE(screen_->isConnecting());
    EXPECT_TRUE(runUntil([&] { return server.connects == 2 && game_->isConnected(); }, 5s, &server));
}

TEST_F(ConnectScreen, AConnectionThatFailsReturnsToThePortPrompt) {
    start();
    // Nobody listens there: the attempt times out.
    const std::string port = std::to_string(TestSupport::freeUdpPort());
    enter("127.0.0.1", port);
    ASSERT_TRUE(screen_->isConnecting());
    ASSERT_TRUE(runUntil([&] { return !screen_->isConnecting(); }, 20s));
    expectScreen("Enter port:", port);
    EXPECT_EQ(Kestrum::NetworkedGame::host(), nullptr);
    // start() wrote no file here, so one could only come from the game, which must not save the
    // fields of a failed attempt.
    EXPECT_FALSE(TestSupport::fileExists("data.txt"));
}

// Held keys are the window system's state: these go through real X events
// sent to this process's own window, on a display of its own so that no
// other test's window takes the focus and lets the keys go.
TEST_F(ConnectScreen, CtrlVPastesWithoutControlCharactersAndDelClearsWhileHeld) {
    display_ = std::make_unique<TestSupport::PrivateDisplay>();
    ASSERT_TRUE(display_->isReady());
    start();
    TestSupport::ClientDriver driver(getpid());
    ASSERT_TRUE(driver.attach(10s));
    GLFWwindow* window = Kestrum::Game::window()->handle();
    glfwSetClipboardString(window, "12\n34\x01" "\xC3\xA9");
    type("ab");

    // Polls the window's events until the key shows as wanted.
    auto pollUntil = [&](const std::function<bool()>& seen) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            game_->pollInput();
            if (seen()) {
                return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    };
    ASSERT_TRUE(driver.keyDown("Control_L"));
    ASSERT_TRUE(pollUntil([] { return input().isKeyDown(GLFW_KEY_LEFT_CONTROL); }));
    ASSERT_TRUE(driver.key("v"));
    ASSERT_TRUE(pollUntil([] { return input().wasKeyPressed(GLFW_KEY_V); }));
    game_->update();
    ASSERT_TRUE(driver.keyUp("Control_L"));
    ASSERT_TRUE(pollUntil([] { return !input().isKeyDown(GLFW_KEY_LEFT_CONTROL); }));
    // The V of the chord is not typed.
    EXPECT_EQ(screen_->fieldText(), "ab1234\xE9");

    ASSERT_TRUE(driver.keyDown("Delete"));
    ASSERT_TRUE(pollUntil([] { return input().isKeyDown(GLFW_KEY_DELETE); }));
    game_->update();
    EXPECT_EQ(screen_->fieldText(), "");
    Kestrum::Game::charCallback('x');
    game_->update();
    EXPECT_EQ(screen_->fieldText(), "");
    ASSERT_TRUE(driver.keyUp("Delete"));
    ASSERT_TRUE(pollUntil([] { return !input().isKeyDown(GLFW_KEY_DELETE); }));
    type("x");
    EXPECT_EQ(screen_->fieldText(), "x");
}

TEST_F(ConnectScreen, TheArenaBannerAndSkyOfTheClient) {
    start();
    fightLevel->configure({14.5f, 1.0f, 14.75f, 0.5f, 15.1f, 1.2f, 15.35f, 1.9f});
    const std::array<float, 4> initial{0.6751055f, 0.7974684f, 1.0f, 0.0f};
    EXPECT_EQ(fightLevel->skyColour(), initial);
    for (int32_t wave : {1, 2, 3}) {
        fightLevel->onWaveComplete(wave);
    }
    // The three waves raise red and lower green and blue, while alpha stays 0. These are results
    // of float arithmetic, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(fightLevel->skyColour()[0], 0.7164273f);
    EXPECT_FLOAT_EQ(fightLevel->skyColour()[1], 0.7626326f);
    EXPECT_FLOAT_EQ(fightLevel->skyColour()[2], 0.9285995f);
    EXPECT_EQ(fightLevel->skyColour()[3], 0.0f);
    EXPECT_EQ(fightLevel->stage()->clearColour(), fightLevel->skyColour());
    // The next match's arena starts from a clear sky.
    fightLevel->configure({14.5f, 1.0f, 14.75f, 0.5f, 15.1f, 1.2f, 15.35f, 1.9f});
    EXPECT_EQ(fightLevel->stage()->clearColour(), initial);

    fightLevel->setBannerX(700.0f);
    int shown = 0;
    int update = 0;
    // The limit of 400 updates ends the loop even if the banner never reaches the left end.
    for (update = 1; update <= 400 && fightLevel->waveBanner()->x() > -705.0f; ++update) {
        fightLevel->updateLevelHud();
        shown += fightLevel->waveBanner()->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(shown, 190);
    // One more update at the left end must leave the banner hidden and at exactly -705.
    fightLevel->updateLevelHud();
    EXPECT_FALSE(fightLevel->waveBanner()->isVisible());
    EXPECT_EQ(fightLevel->waveBanner()->x(), -705.0f);
}
