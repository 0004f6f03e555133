/*
 * Keeps the lobby room, decides on the server when players leave it, and draws the arena they go
 * to. While no match runs, serverUpdate counts ready players; once all are ready it configures the
 * fight level, resets the kill counters, queues the transfers and marks the game as running, in
 * that order. During a match it sends lobby players across in the pauses between waves. The layout
 * lives in the fight level: randomizeArena stores it there and sendPlayersToFight reads it back,
 * so a new arena must be drawn before players are sent.
 */
#include "levels/WaitLevel.h"

#include "CoglingGame.h"
#include "Globals.h"
#include "Resources.h"
#include "core/Random.h"
#include "net/GameMessages.h"
#include "net/PeerRecord.h"
#include "physics/CollisionBox.h"
#include "physics/CollisionGrid.h"
#include "render/DrawableSingle.h"
#include "render/DrawableTiled.h"
#include "render/Spriteset3D.h"
#include "render/SpritesetTiled.h"
#include "render/Stage.h"
#include "waves/MatchStatistics.h"
#include "world/NetworkedObject.h"

namespace CoglingGame {

namespace {

// The floor spans x 18.1640625 to 21.1640625 with its top at 4.25 + 0.25 = 4.5, the y of
// RoomSpawn. The ceiling starts where the walls end, at 5.75.
constexpr float FloorX = 18.1640625f;
constexpr float FloorY = 4.25f;
constexpr float FloorWidth = 3.0f;
constexpr float FloorHeight = 0.25f;
constexpr float WallWidth = 0.5f;
constexpr float WallHeight = 1.5f;
constexpr float RoomZ = -1.0f;
const glm::vec3 RoomSpawn{19.1640625f, 4.5f, -1.0f};

const std::array<float, 4> RoomClearColour{0.453125f, 0.26953125f, 0.06640625f, 1.0f};
constexpr float DecorationOffsetX = 1.3671875f;
constexpr float DecorationBaseY = 4.0f;
// Mirrored decoration is turned about the vertical axis.
constexpr float HalfTurn = 3.14159265358979f;

// The left end of the fight arena's main platform.
constexpr float ArenaLeft = 14.2578125f;
constexpr float RightStartLeft = 15.2578125f;

// A fresh draw from 0 to 1.
float draw01() {
    // Each call takes a new number, so two calls in one expression are independent, and a layout
    // depends on how many draws are made and in what order.
    return static_cast<float>(Kestrum::rand15()) / 32767.0f;
}

// The next ledge's x from the one below it: up to half a unit either way,
// but not left of the platform when the first draw says so.
float nextLedgeX(float below) {
    // The test and the result use different draws. With below at 14.5, a first draw of 0.9 gives
    // 14.9 and passes, and a second of 0.1 then returns 14.1. A failed test uses up one draw, a
    // passed one two.
    if (draw01() - 0.5f + below > ArenaLeft) {
        return draw01() - 0.5f + below;
    }
    return ArenaLeft;
}

}  // namespace

WaitLevel::WaitLevel(bool headless) : CoglingLevel(WaitLevelId, headless) {
    roomBoxes_ = {
        std::make_unique<Kestrum::CollisionBox>(FloorX, FloorY, RoomZ, FloorWidth, FloorHeight),
        std::make_unique<Kestrum::CollisionBox>(FloorX - WallWidth, FloorY, RoomZ, WallWidth, WallHeight),
        std::make_unique<Kestrum::CollisionBox>(FloorX + FloorWidth, FloorY, RoomZ, WallWidth, WallHeight),
        std::make_unique<Kestrum::CollisionBox>(FloorX, FloorY + WallHeight, RoomZ, FloorWidth, FloorHeight),
    };
    // The room has one fixed shape, so its boxes enter the list and the grid once, here.
    for (auto& box : roomBoxes_) {
        geometryBoxes().push_back(box.get());
        geometryGrid()->add(box.get());
    }
    if (!headless) {
        stage()->setClearColour(RoomClearColour[0], RoomClearColour[1], RoomClearColour[2], RoomClearColour[3]);
        buildDecoration();
    }
}

WaitLevel::~WaitLevel() {
    // Grid and stage were given raw pointers, so they must let go before the members free the
    // objects.
    for (auto& box : roomBoxes_) {
        geometryGrid()->remove(box.get());
    }
    if (Kestrum::Stage* s = stage()) {
        for (auto& drawable : decoration_) {
            s->remove3D(drawable.get());
        }
    }
}

// Most pieces are placed from pieces made before them, so the order of creation matters and moving
// the floor moves the rest. They gather in decoration_ first and reach the stage in the last loop,
// once their depth offsets are set.
void WaitLevel::buildDecoration() {
    const float levelWidth = width();
    auto tiled = [&](const Kestrum::Spriteset* sheet, float repeatX, float repeatY, float x, float y) {
        decoration_.push_back(std::make_unique<Kestrum::DrawableTiled>(sheet, repeatX, repeatY, x, y, RoomZ));
        return decoration_.back().get();
    };
    auto single = [&](const Kestrum::Spriteset* sheet, int32_t row, int32_t column, float x, float y) {
        auto sprite = std::make_unique<Kestrum::DrawableSingle>(sheet, x, y, RoomZ);
        sprite->setRow(row);
        sprite->setColumn(column);
        decoration_.push_back(std::move(sprite));
        return decoration_.back().get();
    };
    auto mirror = [](Kestrum::Drawable3D* drawable) { drawable->rotate(0.0f, HalfTurn, 0.0f); };
    auto imageWidth = [](const Kestrum::Spriteset* sheet) { return sheet->worldWidth(); };

    auto* floor = tiled(tile0Sheet, 12, 1, levelWidth / 2.0f - DecorationOffsetX,
                        DecorationBaseY + tile0Sheet->worldHeight());
    floor->setDepthOffset(-2.0f);
    auto* wall = tiled(tile8Sheet, 6, 3, floor->x(), floor->y());
    wall->setDepthOffset(-3.0f);
    auto* rail = tiled(tile6Sheet, 3, 1, wall->x(), wall->y() + wall->height() - 0.1f);
    // Centres the image on the floor: one that is 1 wide on a floor 3 wide starts (3 - 1) / 2 = 1
    // from the left end.
    auto* lamp = single(tile7Sheet, 0, 0, floor->x() + (floor->width() - imageWidth(tile7Sheet)) / 2.0f,
                        rail->y() - 0.3f);
    auto* engine = single(tile5Sheet, 0, 0, floor->x() + (floor->width() - imageWidth(tile5Sheet)) / 2.0f,
                          floor->y() + floor->height());
    // A third of the free width instead of half puts this one left of the centre.
    auto* panel = single(tile5Sheet, 1, 0, floor->x() + (floor->width() - imageWidth(tile5Sheet)) / 3.0f,
                         floor->y() + floor->height() + 0.3f);
    single(tile4Sheet, 0, 0, panel->x() - 0.1f, panel->y() + 0.1f);
    single(tile4Sheet, 0, 1, panel->x() - 0.2f, panel->y() + 0.15f);
    auto* cog = single(tile4Sheet, 0, 1, panel->x() + panel->width(), panel->y() - 0.15f);
    mirror(single(tile4Sheet, 0, 0, cog->x() + cog->width() + 0.2f, cog->y() + 0.1f));
    single(tile4Sheet, 0, 0, cog->x() + cog->width() + 1.0f, cog->y() + 0.1f);
    tiled(tile9Sheet, 1, 1, floor->x() + (floor->width() - imageWidth(tile9Sheet)) / 2.0f, lamp->y() - 0.15f);
    tiled(tile10Sheet, 1, 1, engine->x() - imageWidth(tile10Sheet), engine->y());
    mirror(tiled(tile10Sheet, 1, 1, engine->x() + engine->width() - 0.1f, engine->y()));
    tiled(tile11Sheet, 1, 1, floor->x() + 0.25f, floor->y() + floor->height());

    for (auto& drawable : decoration_) {
        // Floor and wall keep the -2 and -3 given above; everything else gets -1.
        if (drawable.get() != floor && drawable.get() != wall) {
            drawable->setDepthOffset(-1.0f);
        }
        stage()->add3D(drawable.get());
    }
}

glm::vec3 WaitLevel::spawnPoint(int32_t /*spawnIndex*/) {
    return RoomSpawn;
}

// --- The match start ---------------------------------------------------------

WaitLevel::Readiness WaitLevel::readiness() {
    Readiness count;
    for (const auto& entry : Kestrum::NetworkedGame::peers()) {
        const Kestrum::PeerRecord* record = Kestrum::NetworkedGame::peerRecord(entry.second);
        // A peer that never said hello has no player: it is not waited for.
        if (record && record->player) {
            ++count.players;
            count.ready += record->ready ? 1 : 0;
        }
    }
    return count;
}

void WaitLevel::serverUpdate() {
    CoglingGame* game = CoglingGame::instance();
    if (!game->isGameRunning()) {
        const Readiness count = readiness();
        // Without the first test an empty lobby would start a match, since 0 ready equals 0
        // players.
        if (count.players > 0 && count.ready == count.players) {
            randomizeArena();
            // Tanks and battleships killed as the last match ended are not
            // this one's.
            MatchStatistics::resetDestroyedCounters();
            sendPlayersToFight();
            // While this is set, later ticks take the other branch, so the arena is not drawn
            // again under a running match.
            CoglingGame::setGameRunning();
        }
    } else if (fightLevel->betweenWaves()) {
        // Reached on every tick of the pause; the queued check in sendPlayersToFight keeps a
        // waiting move from being queued again.
        sendPlayersToFight();
    }
}

void WaitLevel::sendPlayersToFight() {
    CoglingGame* game = CoglingGame::instance();
    // Encoded once, since the same bytes go to each peer.
    const Message waveComplete = encodeWaveComplete(fightLevel->wave());
    for (const auto& entry : peers()) {
        ENetPeer* peer = entry.second;
        Kestrum::PeerRecord* record = Kestrum::NetworkedGame::peerRecord(peer);
        if (!record) {
            continue;
        }
        if (Kestrum::NetworkedObject* player = record->player; player && !player->isTransferQueued()) {
            // The figures cover the match: falls in the lobby are not in them.
            MatchStatistics::resetCounters(*record);
            player->queueLevelTransfer(FightLevelId, fightLevel->arenaLayout());
        }
        // Sent to a peer with a record even when it has no player or its move is already queued.
        game->sendTo(waveComplete.data(), waveComplete.size(), peer);
    }
}

// --- The arena -----------------------------------------------------------------

ArenaLayout WaitLevel::drawArenaLayout() {
    ArenaLayout layout{};
    // Names for the slots in the order buildBoxes reads them: x at even indexes, width at odd
    // ones.
    float& x1 = layout[0];
    float& w1 = layout[1];
    float& x2 = layout[2];
    float& w2 = layout[3];
    float& x3 = layout[4];
    float& w3 = layout[5];
    float& x4 = layout[6];
    float& w4 = layout[7];

    const bool leftStart = draw01() > 0.5f;
    if (leftStart) {
        x1 = ArenaLeft + 0.5f * draw01();
        w1 = 1.0f;
    } else {
        x1 = RightStartLeft + 2.5f * draw01();
        // t shrinks as the ledge moves right. At x1 = 16.2578125 it is 2.5 - 2 = 0.5, so a test
        // draw of 0.3 passes with 0.8, and a second draw of 0.1 makes the width 0.6.
        const float t = 2.5f - (x1 - ArenaLeft);
        // Two separate draws: the width taken may fall below the bound tested.
        w1 = draw01() + t > 0.5f ? draw01() + t : 0.5f;
    }
    x2 = nextLedgeX(x1);
    w2 = 0.5f;
    x3 = nextLedgeX(x2);
    // Ledge 3 is short when it lies left of ledge 2; at the same x or further right it is 1.2
    // wide.
    w3 = x2 > x3 ? 0.5f : 1.2f;
    if (leftStart) {
        x4 = x3 + 0.5f * draw01();
        const float e = x4 - ArenaLeft;
        // Puts the right end 3 to 3.5 units from the platform's left edge: with e = 1 and a second
        // draw of 0.6 the width is 3.5 - 0.3 - 1 = 2.2.
        w4 = 3.5f - 0.5f * draw01() - e > 0.25f ? 3.5f - 0.5f * draw01() - e : 0.25f;
    } else {
        x4 = ArenaLeft + 0.5f * draw01();
        const float e = x3 - ArenaLeft;
        // Here ledge 4 starts near the platform's left edge and runs towards ledge 3: with e = 2
        // and a second draw of 0.4 the width is 2 - 0.2 = 1.8.
        w4 = e - 0.5f * draw01() > 0.25f ? e - 0.5f * draw01() : 0.25f;
    }
    return layout;
}

void WaitLevel::randomizeArena() {
    fightLevel->configure(drawArenaLayout());
}

}  // namespace CoglingGame
