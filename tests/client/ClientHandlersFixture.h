/*
 * Runs a game object for each test and feeds it encoded messages and key presses by direct calls.
 * Client makes the inherited handlers public and wraps them, so the bytes given to event go
 * straight into onServerMessage. ClientHandlers builds and initialises the game in SetUp, once its
 * working directory exists, and frees it in TearDown. As addPlayer looks the new object up in the
 * current level, enter has to select the wanted level first.
 */
#pragma once
// A real client game (window, GL, the null audio device and the generated
// assets) whose message handlers a test calls directly.

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <memory>
#include <string>
#include <vector>

#include "CoglingGame.h"
#include "elements/Player.h"
#include "input/InputState.h"
#include "net/ObjectMessages.h"
#include "support/ChildProcess.h"
#include "support/WorkingDir.h"
#include "world/Level.h"

namespace ClientTests {

using CoglingGame::Player;

class Client : public ::CoglingGame::CoglingGame {
public:
    using CoglingGame::createObject;
    using CoglingGame::levelFromMessage;
    using CoglingGame::onDisconnected;
    using CoglingGame::onServerMessage;
    using CoglingGame::onServerText;

    void event(const std::vector<uint8_t>& bytes) { onServerMessage(bytes.data(), bytes.size()); }
    void line(uint8_t style, const std::string& text) { onServerText(text.data(), text.size(), style); }

    Player* addPlayer(uint32_t id) {
        Kestrum::ObjectCreate create;
        create.id = id;
        create.typeId = 0;
        create.position = {19.0f, 4.5f, -1.0f};
        createObject(create);
        // Null when the level holds no such object or when it is not a Player, so tests check the
        // result before using it.
        return dynamic_cast<Player*>(currentLevel()->findObject(id));
    }
};

class ClientHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::make_unique<Client>();
        game_->init();
    }
    void TearDown() override { game_.reset(); }

    void enter(Kestrum::Level* level) { game_->setCurrentLevel(level); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            Kestrum::Game::input()->clearTick();
            game_->update();
        }
    }
    // A new tick in which the key went down and up.
    void press(int key) {
        Kestrum::Game::input()->clearTick();
        Kestrum::Game::keyCallback(key, GLFW_PRESS);
        Kestrum::Game::keyCallback(key, GLFW_RELEASE);
    }

    TestSupport::WorkingDir dir_{TestSupport::makeRuntimeDir()};
    std::unique_ptr<Client> game_;
};


}  // namespace ClientTests
