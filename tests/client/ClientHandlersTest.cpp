// The client's side of the game's messages, on a real client (window, GL and
// the null audio device) with the generated assets: events, text lines,
// factories, the loss of the connection, the chat log and the HUD.

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "ClientHandlersFixture.h"
#include "CoglingGame.h"
#include "Globals.h"
#include "ObjectKinds.h"
#include "Resources.h"
#include "audio/SoundSource.h"
#include "chat/ChatLog.h"
#include "elements/Player.h"
#include "input/InputState.h"
#include "levels/ClientInitLevel.h"
#include "levels/FightLevel.h"
#include "levels/WaitLevel.h"
#include "net/GameMessages.h"
#include "net/ObjectMessages.h"
#include "particles/ExplodeParticle.h"
#include "pickups/Powerup.h"
#include "render/Camera.h"
#include "render/DrawableInterface.h"
#include "render/DrawableSingle.h"
#include "render/DrawableText.h"
#include "support/ChildProcess.h"
#include "support/WorkingDir.h"
#include "weapons/Weapon.h"

using namespace CoglingGame;
using ClientTests::ClientHandlers;

// The sound depends on more than a drop in hit points. In the second row health stays at 2, but
// the shield took the hit: it is lost and the hurt sound plays. A rise from 2 to 3 is a heal and
// stays silent.
TEST_F(ClientHandlers, HealthEventsReplayDamageAndDropTheShield) {
    enter(fightLevel);
    Player* player = game_->addPlayer(3);
    ASSERT_NE(player, nullptr);
    struct Case {
        uint8_t before;
        bool shield;
        uint8_t sent;
        bool hurt;
        uint8_t after;
        bool shieldAfter;
    } cases[] = {
        {3, true, 2, true, 2, false},
        {2, true, 2, true, 2, false},
        {2, false, 3, false, 3, false},
        {4, false, 0, true, 0, false},
    };
    for (const auto& c : cases) {
        player->setHitPoints(c.before);
        // Removes what the last row left, so a shield is there only where the row asks for one.
        player->clearEffects();
        if (c.shield) {
            player->addEffect(ShieldEffect, false);
        }
        // Empties the source, so that finding hurtSound in it afterwards can only come from this
        // row's event.
        player->soundSource()->stop();
        player->soundSource()->detach();
        game_->event(encodePlayerHealth(3, c.sent));
        EXPECT_EQ(player->hitPoints(), c.after) << int(c.before) << " -> " << int(c.sent);
        EXPECT_EQ(player->hasEffect(ShieldEffect), c.shieldAfter) << int(c.before) << " -> " << int(c.sent);
        EXPECT_EQ(player->soundSource()->buffer() == hurtSound, c.hurt) << int(c.before) << " -> " << int(c.sent);
    }
    // An id the fight level does not hold, or that is not a player, is ignored.
    game_->event(encodePlayerHealth(9, 0));
}

// Every fifth wave has its own effect and starts the balloon music, as 5 and 10 show. Wave 0
// divides by five as well but counts as an ordinary start.
TEST_F(ClientHandlers, WaveEventsPlayTheirSounds) {
    struct Case {
        std::vector<uint8_t> event;
        Kestrum::SoundBuffer* effect;
        bool music;
    } cases[] = {
        {encodeWaveStart(0), beginSound, false},
        {encodeWaveStart(4), beginSound, false},
        {encodeWaveStart(5), enemy1Sound, true},
        {encodeWaveStart(10), enemy1Sound, true},
        {encodeWaveComplete(3), winSound, false},
    };
    for (const auto& c : cases) {
        // Both sources are emptied before each event, or a buffer left by the previous row would
        // pass for this row's result.
        effectsSource->detach();
        musicSource->stop();
        musicSource->detach();
        game_->event(c.event);
        EXPECT_EQ(effectsSource->buffer(), c.effect) << int(c.event[0]) << "/" << int(c.event[1]);
        EXPECT_EQ(musicSource->buffer() == balloonSound, c.music) << int(c.event[1]);
        EXPECT_TRUE(game_->isGameRunning());
    }
    // The last row's completed wave sets the number, so it reads 3 and not the 10 started before
    // it.
    EXPECT_EQ(fightLevel->wave(), 3);
    EXPECT_TRUE(fightLevel->betweenWaves());

    // The game over's wave complete plays nothing and stops the music.
    musicSource->play(balloonSound);
    // Clears winSound from the last row, so that a null buffer afterwards means that nothing was
    // played.
    effectsSource->detach();
    game_->event(encodeWaveComplete(0));
    EXPECT_EQ(effectsSource->buffer(), nullptr);
    EXPECT_FALSE(musicSource->isPlaying());
}

// Each value is first moved off its resting state (health 40, ready, game running), so that the
// return to the lobby has something to reset.
TEST_F(ClientHandlers, CountsHealthAndTheReturnToTheLobby) {
    game_->event(encodeReadyCount(2));
    game_->event(encodePlayerCount(3));
    game_->event(encodeAirshipHealth(40));
    EXPECT_EQ(game_->readyCount(), 2);
    EXPECT_EQ(::CoglingGame::CoglingGame::playerCount(), 3);
    EXPECT_EQ(::CoglingGame::CoglingGame::airshipHealth(), 40u);
    game_->setLocalReady(true);
    game_->event(encodeWaveStart(1));
    game_->event(encodeBackToLobby());
    // The reset puts the airship back to full health, 100, without a health event of its own.
    EXPECT_EQ(::CoglingGame::CoglingGame::airshipHealth(), 100u);
    EXPECT_FALSE(game_->isGameRunning());
    EXPECT_FALSE(::CoglingGame::CoglingGame::isLocalReady());
    EXPECT_EQ(game_->readyCount(), 0);
}

// A pickup notice carries no player id and acts on the client's own player, while effect and equip
// notices name their target.
TEST_F(ClientHandlers, PickupsEffectsAndEquips) {
    enter(fightLevel);
    Player* own = game_->addPlayer(0);  // the client's own peer id is 0 until it connects
    Player* other = game_->addPlayer(4);
    ASSERT_EQ(localPlayer(), own);
    ASSERT_NE(other, nullptr);
    // Only the player whose id matches the client's own peer id is controlled here; id 4 belongs
    // to someone else.
    EXPECT_FALSE(other->hasLocalAuthority());

    // Read before the notice, so the test checks the step of one and not a fixed starting power.
    const uint8_t power = own->weapon()->power();
    game_->event(encodePickupNotice(7));
    EXPECT_EQ(own->weapon()->power(), power + 1);
    EXPECT_EQ(own->soundSource()->buffer(), powerupSound);
    // A healing pickup has its own sound in place of the general one that kind 7 just played.
    game_->event(encodePickupNotice(38));
    EXPECT_EQ(own->soundSource()->buffer(), healSound);

    game_->event(encodeEffectNotice(33, 4));  // Spring to the remote player
    game_->event(encodeEffectNotice(37, 4));  // Shield goes in front
    // The string holds one character per effect. Spring came first as '!', and the shield's '%'
    // was then put before it.
    EXPECT_EQ(other->effects(), std::string("%!"));
    EXPECT_FLOAT_EQ(other->jumpBonus(), 30.0f);
    game_->event(encodeEffectNotice(34, 0));
    // The second term is half of the first, so the effect makes the player one and a half times as
    // fast: 0.03515625 in all.
    EXPECT_FLOAT_EQ(own->speed(), 0.0234375f + 0.01171875f);

    game_->event(encodeWeaponEquip(29, 0));
    EXPECT_EQ(own->weapon()->equipTypeId(), 29);
    EXPECT_EQ(own->soundSource()->buffer(), equipSound);
    game_->event(encodeWeaponEquip(30, 77));  // nobody of that id
}

TEST_F(ClientHandlers, GameOverShowsTheFigures) {
    MatchFigures figures;
    figures.kills = 9;
    // A ratio above 1 is allowed and not cut to 100%: 1.5 is shown as 150%.
    figures.accuracy = 1.5f;
    figures.awardNames = {"Ann", "Bob", "Cy"};
    // The figures filled in here name no wave, so the 7 in the heading comes from this event,
    // which must arrive first.
    game_->event(encodeWaveStart(7));
    game_->event(encodeGameOverStatistics(figures));
    EXPECT_TRUE(gameOverText->isVisible());
    EXPECT_TRUE(gameOverBackground->isVisible());
    EXPECT_EQ(effectsSource->buffer(), loseSound);
    // rfind with position 0 can match only at the start, so this tests how the text begins.
    EXPECT_EQ(gameOverText->text().rfind("Game Over On Wave 7", 0), 0u) << gameOverText->text();
    EXPECT_NE(gameOverText->text().find("Accuracy: 150%"), std::string::npos);

    // F4 in the lobby hides them again.
    enter(waitLevel);
    ticks(1);
    press(GLFW_KEY_F4);
    game_->update();
    EXPECT_FALSE(gameOverText->isVisible());
    EXPECT_FALSE(gameOverBackground->isVisible());
}

// Style 0 is chat, style 1 a notice in its own colour, and a style the client doesn't know is
// dropped. The ring fills from slot 11 downwards.
TEST_F(ClientHandlers, TextLinesByStyle) {
    game_->line(0, "Ann: hi");
    game_->line(1, "Bob has connected.");
    game_->line(2, "never shown");
    game_->line(1, std::string(200, 'x'));
    EXPECT_EQ(chatLog->line(11).text(), "Ann: hi");
    EXPECT_EQ(chatLog->line(10).text(), "Bob has connected.");
    // Index 1 is the green component of the colour.
    EXPECT_FLOAT_EQ(chatLog->line(10).cornerColour(0)[1], 0.3f);
    // 127 bytes shown: a row of 68 and the continuation.
    EXPECT_EQ(chatLog->line(9).text().size(), 68u);
    // Four rows were used, slots 11 to 8: one for each short line and two for the long one (68 +
    // 59 = 127). The line of style 2 took none, or the index would be 6.
    EXPECT_EQ(chatLog->ringIndex(), 7);
}

// Unknown object types and level ids come to nothing instead of failing, so a message the client
// can't interpret leaves the levels as they were.
TEST_F(ClientHandlers, FactoriesBuildWhatTheyKnowAndIgnoreTheRest) {
    enter(waitLevel);
    Kestrum::ObjectCreate unknown;
    unknown.id = 500;
    for (int32_t type : {40, -1}) {
        unknown.typeId = type;
        game_->createObject(unknown);
        EXPECT_EQ(waitLevel->findObject(500), nullptr) << type;
    }
    Kestrum::LevelChange change;
    for (int32_t id : {0, 3, -1}) {
        // Only 1 and 2 name levels that a message can lead to, so the ids just outside that range
        // are tried along with -1.
        change.levelId = id;
        EXPECT_EQ(game_->levelFromMessage(change), nullptr) << id;
    }
    change.levelId = 2;
    change.layout = {15, 1, 16, 0.5f, 17, 0.5f, 18, 0.25f};
    // The message selects the level object that already exists and doesn't build a new one, which
    // is why pointers are compared. The layout is stored in it on the way.
    EXPECT_EQ(game_->levelFromMessage(change), fightLevel);
    EXPECT_EQ(fightLevel->arenaLayout(), change.layout);
    change.levelId = 1;
    EXPECT_EQ(game_->levelFromMessage(change), waitLevel);
}

// Walks the whole type table, so a shot or pickup kind added to it without a matching case in the
// factory fails here.
TEST_F(ClientHandlers, TheFactoryBuildsEveryPlayerShotAndPickupKindOfTheTable) {
    enter(fightLevel);
    uint32_t id = 600;
    for (int type = 0; type < TypeId::Count; ++type) {
        // The player of id 0 would be this client's own.
        const bool built = type == TypeId::CoglingSling || isShot(type) || isPickup(type);
        // Kinds outside these three groups are not covered by this test.
        if (!built) {
            continue;
        }
        SCOPED_TRACE(type);
        Kestrum::ObjectCreate create;
        // Each object gets an id of its own, from 601 up, so findObject can't return one from an
        // earlier round.
        create.id = ++id;
        create.typeId = type;
        create.position = {19.0f, 5.0f, -1.0f};
        game_->createObject(create);
        Kestrum::NetworkedObject* object = fightLevel->findObject(id);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->typeId(), type);
        // Objects created by a message belong to the sender, so the client must not act as their
        // owner.
        EXPECT_FALSE(object->hasLocalAuthority());
        if (isPickup(type)) {
            auto* pickup = dynamic_cast<Powerup*>(object);
            ASSERT_NE(pickup, nullptr);
            // Fatal, because the next check dereferences the icon.
            ASSERT_NE(pickup->icon(), nullptr);
            EXPECT_TRUE(pickup->icon()->isOnStage(fightLevel->stage()));
        }
    }
    // The game then ends with all of them and a particle in the level: the
    // particle leaves the stage before any object's sprite is freed.
    fightLevel->addParticle(
        std::make_unique<ExplodeParticle>(fightLevel, glm::vec3(19.0f, 5.0f, -1.0f), false, nullptr));
}

// Fills in a player, a chat line, a running game and a damaged airship first, so that each check
// after the disconnect sees a real change.
TEST_F(ClientHandlers, LosingTheConnectionShowsTheConnectScreenAgain) {
    enter(waitLevel);
    game_->addPlayer(0);
    game_->line(0, "Ann: hi");
    game_->event(encodeWaveStart(2));
    game_->event(encodeAirshipHealth(10));
    game_->onDisconnected();
    EXPECT_TRUE(waitLevel->objects().empty());
    // The level's objects are gone, so a pointer kept to the local player would dangle.
    EXPECT_EQ(localPlayer(), nullptr);
    EXPECT_EQ(chatLog->line(11).text(), "");
    EXPECT_EQ(game_->currentLevel(), clientInitLevel);
    EXPECT_FALSE(game_->isGameRunning());
    EXPECT_EQ(::CoglingGame::CoglingGame::airshipHealth(), 100u);
}

TEST_F(ClientHandlers, ChatLogRingAndItsTwoLooks) {
    ChatLog& log = *chatLog;
    for (int i = 0; i < 13; ++i) {
        log.addMessage("m" + std::to_string(i), 0, 0, 0);
    }
    // The thirteenth overwrote the first; the oldest stands at y 190.
    EXPECT_EQ(log.line(11).text(), "m12");
    float highest = 0;
    for (size_t i = 0; i < ChatLog::LineCount; ++i) {
        highest = std::max(highest, log.line(i).y());
    }
    // The newest row stands at 25 and each older one 15 higher, so the oldest of the twelve is at
    // 25 + 11 * 15 = 190.
    EXPECT_FLOAT_EQ(highest, 190.0f);

    // A closed log shows only a few rows, partly transparent; index 3 of the corner colour is the
    // alpha. Opening it brings all of them back at full opacity.
    log.setOpen(false);
    int visible = 0;
    for (size_t i = 0; i < ChatLog::LineCount; ++i) {
        if (log.line(i).isVisible()) {
            ++visible;
            EXPECT_FLOAT_EQ(log.line(i).cornerColour(0)[3], 0.625f);
        }
    }
    EXPECT_EQ(visible, 4);
    log.setOpen(true);
    for (size_t i = 0; i < ChatLog::LineCount; ++i) {
        EXPECT_TRUE(log.line(i).isVisible());
        EXPECT_FLOAT_EQ(log.line(i).cornerColour(0)[3], 1.0f);
    }

    log.clear();
    // One character more than a row holds, so the text needs a second row, which starts with a tab
    // to mark it as a continuation.
    log.addMessage(std::string(69, 'z'), 0, 0, 0);
    // After clear the next row goes to slot 0 and the one after it wraps round to 11.
    EXPECT_EQ(log.line(0).text(), std::string(68, 'z'));
    EXPECT_EQ(log.line(11).text(), "\tz");
    // The continuation counts as the newer row, so it stands at the bottom with the start of the
    // text 15 above it.
    EXPECT_FLOAT_EQ(log.line(11).y(), 25.0f);
    EXPECT_FLOAT_EQ(log.line(0).y(), 40.0f);
}

TEST_F(ClientHandlers, EnteringALevelCoversItAndGivesInputBackOnTheFiftyFirstTick) {
    enter(waitLevel);
    EXPECT_FALSE(::CoglingGame::CoglingGame::inputEnabled());
    EXPECT_TRUE(coverBanner->isVisible());
    ticks(20);
    EXPECT_FLOAT_EQ(coverBanner->x(), -1000.0f);
    // Makes 50 ticks in all, the last one on which input is still held back; one more lifts the
    // cover.
    ticks(30);
    EXPECT_FALSE(::CoglingGame::CoglingGame::inputEnabled());
    ticks(1);
    EXPECT_TRUE(::CoglingGame::CoglingGame::inputEnabled());
    EXPECT_FALSE(coverBanner->isVisible());
}

TEST_F(ClientHandlers, ChatTypingAndReadiness) {
    enter(waitLevel);
    clientInitLevel->name() = "Ann";
    // Outlasts the cover shown on entering a level, which blocks input until the fifty-first tick.
    ticks(51);
    ASSERT_TRUE(::CoglingGame::CoglingGame::inputEnabled());

    // F4 with the log closed toggles readiness.
    press(GLFW_KEY_F4);
    game_->update();
    EXPECT_TRUE(::CoglingGame::CoglingGame::isLocalReady());
    // The counts come from the server's events and none was sent, so they stay at 0 / 0 although
    // the own status has changed.
    EXPECT_EQ(statusText->text(), "Waiting. F4 = Ready.Your Status: Ready\n0 / 0 are ready.");

    press(GLFW_KEY_ENTER);
    game_->update();
    ASSERT_TRUE(chatLog->isOpen());
    // An open log takes the keyboard for typing, so the game's own input is switched off until it
    // closes.
    EXPECT_FALSE(::CoglingGame::CoglingGame::inputEnabled());
    // F4 while typing does not.
    press(GLFW_KEY_F4);
    game_->update();
    EXPECT_TRUE(::CoglingGame::CoglingGame::isLocalReady());

    Kestrum::Game::input()->clearTick();
    // More characters than fit, all within one update, so the limit has to hold inside a single
    // batch and the surplus is dropped.
    for (char c : std::string(70, 'q')) {
        Kestrum::Game::charCallback(static_cast<unsigned char>(c));
    }
    game_->update();
    EXPECT_EQ(waitLevel->chatLine().size(), 63u) << "66 less the three letters of the name";
    // Backspace takes off one character, whereas Delete empties the whole line.
    press(GLFW_KEY_BACKSPACE);
    game_->update();
    EXPECT_EQ(waitLevel->chatLine().size(), 62u);
    press(GLFW_KEY_DELETE);
    game_->update();
    EXPECT_EQ(waitLevel->chatLine(), "");
    // With nothing typed, Enter just closes the log and hands input back to the game.
    press(GLFW_KEY_ENTER);
    game_->update();
    EXPECT_FALSE(chatLog->isOpen());
    EXPECT_TRUE(::CoglingGame::CoglingGame::inputEnabled());
}

// Name and line share 66 characters, and at most 31 of the name count: 66 - 31 = 35 also for names
// of 32 and 70. A name ends at its first NUL, so "Ann\0Bob" counts as three letters and leaves 63.
TEST_F(ClientHandlers, TheChatLineLeavesRoomForTheNameTheServerKept) {
    struct Case {
        std::string name;
        size_t cap;
    } cases[] = {
        {"Ann", 63},
        {std::string(31, 'n'), 35},
        {std::string(32, 'n'), 35},
        {std::string(70, 'n'), 35},
        {std::string("Ann\0Bob", 7), 63},
    };
    enter(waitLevel);
    ticks(51);
    press(GLFW_KEY_ENTER);
    game_->update();
    ASSERT_TRUE(chatLog->isOpen());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        clientInitLevel->name() = c.name;
        // Empties what the previous name's round typed, or the line would already be at its old
        // limit.
        press(GLFW_KEY_DELETE);
        game_->update();
        Kestrum::Game::input()->clearTick();
        // 80 is above the largest limit, so the length that remains is the limit itself.
        for (char ch : std::string(80, 'q')) {
            Kestrum::Game::charCallback(static_cast<unsigned char>(ch));
        }
        game_->update();
        EXPECT_EQ(waitLevel->chatLine().size(), c.cap);
    }
}

// An icon's index stands for the kind of effect and its place for the order on screen. The
// shield's icon is number 5 though only five effects are active, and number 4, whose effect was
// not added, stays hidden.
TEST_F(ClientHandlers, EffectIconsFourToARow) {
    enter(fightLevel);
    Player* own = game_->addPlayer(0);
    for (char effect : {ChefEffect, WrenchEffect, SpringEffect, ShoesEffect, ShieldEffect}) {
        own->addEffect(effect, true);
    }
    auto* level = static_cast<CoglingLevel*>(fightLevel);
    level->updateStatusHud();
    // The row is placed relative to the camera, so the expected height has to be taken from where
    // the camera is now.
    const float rowY = Kestrum::Game::camera()->y() + 0.45f;
    EXPECT_TRUE(level->effectIcon(0)->isVisible());
    EXPECT_FLOAT_EQ(level->effectIcon(0)->y(), rowY);
    // The fifth (the shield) starts a row 0.1 lower, in the first slot.
    EXPECT_TRUE(level->effectIcon(5)->isVisible());
    EXPECT_FLOAT_EQ(level->effectIcon(5)->y(), rowY - 0.1f);
    // Same x as the first icon: the column starts over after four.
    EXPECT_FLOAT_EQ(level->effectIcon(5)->x(), level->effectIcon(0)->x());
    EXPECT_FALSE(level->effectIcon(4)->isVisible());
}
