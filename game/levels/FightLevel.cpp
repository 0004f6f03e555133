/*
 * Builds the fight arena out of eleven collision boxes and, in the client, the drawables, sky,
 * health bars and banner that show it. The constructor makes the boxes for an all-zero layout;
 * configure swaps them for those of a given layout, puts them in the geometry grid and, in the
 * client, resets the sky and redraws the ledges. The level owns boxes and drawables while grid and
 * stage are given raw pointers, so things are taken out there before they are freed. Wave events
 * pass through to the director, which holds the wave state.
 */
#include "levels/FightLevel.h"

#include <algorithm>
#include <cmath>

#include "CoglingGame.h"
#include "Globals.h"
#include "Resources.h"
#include "elements/Player.h"
#include "hud/BaseHealthbar.h"
#include "hud/PlayerHealthbar.h"
#include "particles/CloudParticle.h"
#include "physics/CollisionBox.h"
#include "physics/CollisionGrid.h"
#include "render/DrawableFilled.h"
#include "render/DrawableInterface.h"
#include "render/DrawableTiled.h"
#include "render/Spriteset2D.h"
#include "render/SpritesetTiled.h"
#include "render/Stage.h"

namespace CoglingGame {

namespace {

constexpr float PlaneZ = -1.0f;
// One unit right of the main platform's left edge (14.2578125), with y on its top: 3.5 + 1.0 =
// 4.5.
const glm::vec3 ArrivalPoint{15.2578125f, 4.5f, -1.0f};

// Each ledge starts this far above the one below it.
constexpr float LedgeRise = 0.495f;
constexpr float LedgeHeight = 0.03f;
// The right edge of the main platform, 14.2578125 + 5, so the steps stick out beyond it.
constexpr float StepX = 19.2578125f;
constexpr float StepWidth = 0.25f;
constexpr float BlockSize = 0.75f;
// Box 9 stands this far left of the block; before the first layout it is
// wider.
constexpr float BlockLedgeWidth = 0.1f;
constexpr float UnconfiguredBlockLedgeWidth = 0.5f;
constexpr float LedgeDrawLift = 0.005f;
constexpr float PlatformDepthOffset = -1.0f;

constexpr float AirSpawnLeftOfPlatform = 2.5f;
constexpr float AirSpawnRightOfPlatform = 2.0f;
constexpr float WalkerLineLength = 4.5f;

constexpr std::array<float, 4> InitialSky{0.6751055f, 0.7974684f, 1.0f, 0.0f};
constexpr float SkyRedGain = 1.02f;
constexpr float SkyGreenLoss = 1.015f;
constexpr float SkyBlueLoss = 1.025f;

constexpr float CloudBaseSize = 3.0f;
constexpr CloudParticle::Drift CloudDrift{-0.75f, -2.25f, -0.375f};

// The banner: hidden at or past this x, and slow over the middle stretch.
constexpr float BannerGone = -700.0f;
constexpr float BannerSlowFrom = 185.0f;
constexpr float BannerSlowTo = 245.0f;
constexpr float BannerSlowStep = 1.0f;
constexpr float BannerStep = 10.0f;

// The health bars, in window pixels.
const glm::vec3 AirshipBarPosition{242.0f, 660.0f, 0.5f};
const glm::vec3 PlayerBarPosition{270.0f, 618.0f, 0.5f};

// Indexes into platformBoxes_. Ledges 2 to 4 and the steps at 6 and 7 are reached by adding to
// Ledge1 and Step5, so these runs must stay contiguous.
enum PlatformBox : size_t {
    MainPlatform = 0,
    Ledge1 = 1,
    Step5 = 5,
    Block = 8,
    BlockLedge = 9,
    Hull = 10,
};

float top(const Kestrum::CollisionBox& box) {
    return box.y + box.height;
}

// The top of a box plus a lift, summed in double precision.
float above(const Kestrum::CollisionBox& box, double lift) {
    return static_cast<float>(static_cast<double>(box.y) + static_cast<double>(box.height) + lift);
}

// std::clamp lets NaN through, because its comparisons with NaN are false, so layout values pass
// through here first. Infinity becomes 0 too, not the nearer bound.
float finiteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

FightLevel::FightLevel(bool headless) : CoglingLevel(FightLevelId, headless), director_(*this) {
    buildBoxes(ArenaLayout{}, UnconfiguredBlockLedgeWidth);

    const Kestrum::CollisionBox& platform = *platformBoxes_[MainPlatform];
    // A layout sets only the x and width of a ledge, so these heights still hold after configure.
    // Ledges 2 to 4 have their tops at 5.52, 6.015 and 6.51, which gives about 5.535, 6.03, 7.01
    // and 6.61.
    const float heights[] = {
        above(*platformBoxes_[2], 0.015), above(*platformBoxes_[3], 0.015),
        above(*platformBoxes_[4], 0.5), above(*platformBoxes_[4], 0.1),
    };
    // Four points left of the platform at x = 11.7578125, then four right of it at x = 21.2578125.
    for (float x : {platform.x - AirSpawnLeftOfPlatform, platform.x + platform.width + AirSpawnRightOfPlatform}) {
        for (float y : heights) {
            airSpawnPoints_.emplace_back(x, y);
        }
    }
    walkerMinX_ = platform.x;
    walkerMaxX_ = platform.x + WalkerLineLength;

    if (!headless) {
        resetSky();
        airshipBar_ = std::make_unique<BaseHealthbar>(AirshipBarPosition);
        airshipBar_->addToStage(stage());
        playerBar_ = std::make_unique<PlayerHealthbar>(PlayerBarPosition);
        playerBar_->addToStage(stage());
        buildDecoration();
    }
}

FightLevel::~FightLevel() {
    for (auto& box : platformBoxes_) {
        geometryGrid()->remove(box.get());
    }
    Kestrum::Stage* s = stage();
    // A level without a stage made no drawables, bars or banner, so it is done here.
    if (!s) {
        return;
    }
    for (auto& drawable : platformDrawables_) {
        if (drawable) {
            s->remove3D(drawable.get());
        }
    }
    for (auto& drawable : decoration_) {
        s->remove3D(drawable.get());
    }
    s->remove2D(waveBanner_.get());
    airshipBar_->removeFromStage(s);
    playerBar_->removeFromStage(s);
}

// Order matters: the ledges, block and hull are placed from the platform, the steps and the block
// ledge from the ledges. Assigning a new box deletes the old one, so boxes that are in the grid
// must be taken out before this runs, as configure does.
void FightLevel::buildBoxes(const ArenaLayout& layout, float blockLedgeWidth) {
    auto box = [](float x, float y, float width, float height) {
        return std::make_unique<Kestrum::CollisionBox>(x, y, PlaneZ, width, height);
    };
    auto& b = platformBoxes_;
    b[MainPlatform] = box(MainPlatformX, MainPlatformY, MainPlatformWidth, MainPlatformHeight);
    float ledgeY = top(*b[MainPlatform]);
    for (size_t ledge = 0; ledge < 4; ++ledge) {
        // Adds up from the platform's top at 4.5, which puts the ledges' lower edges at 4.995,
        // 5.49, 5.985 and 6.48.
        ledgeY += LedgeRise;
        b[Ledge1 + ledge] = box(layout[ledge * 2], ledgeY, layout[ledge * 2 + 1], LedgeHeight);
    }
    for (size_t step = 0; step < 3; ++step) {
        // The three steps take the heights of ledges 2, 3 and 4.
        b[Step5 + step] = box(StepX, b[Ledge1 + 1 + step]->y, StepWidth, LedgeHeight);
    }
    b[Block] = box(b[MainPlatform]->x + b[MainPlatform]->width - BlockSize, top(*b[MainPlatform]), BlockSize,
                   BlockSize);
    b[BlockLedge] = box(b[Block]->x - blockLedgeWidth, b[Ledge1]->y, blockLedgeWidth, LedgeHeight);
    b[Hull] = box(b[MainPlatform]->x, 0.0f, b[MainPlatform]->width, b[MainPlatform]->y);

    // The list holds raw pointers, and after a rebuild the old entries point to deleted boxes.
    geometryBoxes().clear();
    for (auto& each : b) {
        geometryBoxes().push_back(each.get());
    }
}

glm::vec3 FightLevel::spawnPoint(int32_t /*spawnIndex*/) {
    return ArrivalPoint;
}

void FightLevel::serverUpdate() {
    enemyGrid()->rebuild();
    playerGrid()->rebuild();
    director_.update();
}

ArenaLayout FightLevel::clampedLayout(const ArenaLayout& layout) {
    ArenaLayout clamped{};
    for (size_t ledge = 0; ledge < 4; ++ledge) {
        // x is settled first because it bounds the width: at x = Width - 1 a width of 3 becomes 1,
        // and at x = Width it becomes 0.
        const float x = std::clamp(finiteOrZero(layout[ledge * 2]), 0.0f, Width);
        clamped[ledge * 2] = x;
        clamped[ledge * 2 + 1] = std::clamp(finiteOrZero(layout[ledge * 2 + 1]), 0.0f, Width - x);
    }
    return clamped;
}

void FightLevel::configure(const ArenaLayout& layout) {
    // The grid must let go of the old boxes before they are deleted.
    for (auto& box : platformBoxes_) {
        geometryGrid()->remove(box.get());
    }
    // Keeps the clamped values, so arenaLayout() reports what was built; the lobby passes these on
    // with the transfers it queues.
    arenaLayout_ = clampedLayout(layout);
    buildBoxes(arenaLayout_, BlockLedgeWidth);
    for (auto& box : platformBoxes_) {
        geometryGrid()->add(box.get());
    }
    if (!isHeadless()) {
        resetSky();
        rebuildPlatformDrawables();
    }
}

// --- Client presentation -------------------------------------------------------

void FightLevel::buildDecoration() {
    // The vector owns each drawable through a pointer, so the address given to the stage and
    // returned here stays good when the vector grows.
    auto add = [&](std::unique_ptr<Kestrum::Drawable3D> drawable, float depthOffset) {
        drawable->setDepthOffset(depthOffset);
        stage()->add3D(drawable.get());
        decoration_.push_back(std::move(drawable));
        return decoration_.back().get();
    };
    auto tiled = [](const Kestrum::Spriteset* sheet, float repeatX, float repeatY, float x, float y) {
        return std::make_unique<Kestrum::DrawableTiled>(sheet, repeatX, repeatY, x, y, PlaneZ);
    };
    const float deckHeight = tile2Sheet->worldHeight();
    const Kestrum::CollisionBox& block = *platformBoxes_[Block];

    auto* upperStrip = add(tiled(tile2Sheet, 20, 1, MainPlatformX, 4.0f + deckHeight), PlatformDepthOffset);
    // Two rows of tiles, hence two tile heights below the upper strip.
    add(tiled(tile3Sheet, 20, 2, upperStrip->x(), upperStrip->y() - 2.0f * tile3Sheet->worldHeight()),
        PlatformDepthOffset);
    add(tiled(tile12Sheet, 1, 1, block.x, block.y), PlatformDepthOffset);
    // The grass stands in front of the players' feet.
    add(tiled(tile1Sheet, 33, 1, upperStrip->x(), upperStrip->y() + deckHeight), 254.0f);
    auto panel = std::make_unique<Kestrum::DrawableFilled>(
        Kestrum::DrawableFilled::Points{10.0f, 2.0f, 25.0f, 2.0f, 25.0f, 4.0f, 10.0f, 4.0f}, -1.25f);
    panel->setColour(1.0f, 1.0f, 1.0f, 1.0f);
    add(std::move(panel), PlatformDepthOffset);

    // The banner is handed only a raw pointer to this sheet, so the level holds the sheet as a
    // member.
    completeSheet_ = std::make_unique<Kestrum::Spriteset2D>("img/complete.png");
    waveBanner_ = std::make_unique<Kestrum::DrawableInterface>(completeSheet_.get(), BannerGone, 450.0f, 0.9f);
    waveBanner_->setVisible(false);
    stage()->add2D(waveBanner_.get());
}

// Must follow buildBoxes, since it takes positions and widths from the current boxes. The old
// drawables leave the stage before they are freed. Slots 0 to 3 are the ledges, 4 to 6 the steps
// and 7 the block ledge; the ledges are drawn 0.005 above their boxes, the others level with
// theirs.
void FightLevel::rebuildPlatformDrawables() {
    for (auto& drawable : platformDrawables_) {
        if (drawable) {
            stage()->remove3D(drawable.get());
            drawable.reset();
        }
    }
    auto plank = [](const Kestrum::CollisionBox& box, float lift) {
        return std::make_unique<Kestrum::DrawableTiled>(tile6Sheet, box.width, 1.0f, box.x, box.y + lift, PlaneZ);
    };
    for (size_t ledge = 0; ledge < 4; ++ledge) {
        platformDrawables_[ledge] = plank(*platformBoxes_[Ledge1 + ledge], LedgeDrawLift);
    }
    for (size_t step = 0; step < 3; ++step) {
        platformDrawables_[4 + step] = plank(*platformBoxes_[Step5 + step], 0.0f);
    }
    platformDrawables_[7] = plank(*platformBoxes_[BlockLedge], 0.0f);
    for (auto& drawable : platformDrawables_) {
        drawable->setDepthOffset(PlatformDepthOffset);
        stage()->add3D(drawable.get());
    }
}

void FightLevel::resetSky() {
    skyColour_ = InitialSky;
    applySky();
}

void FightLevel::applySky() {
    if (Kestrum::Stage* s = stage()) {
        s->setClearColour(skyColour_[0], skyColour_[1], skyColour_[2], skyColour_[3]);
    }
}

// Needs the bars and the banner, which exist only in a level that is not headless. With the
// interval at 15, each fifteenth call spawns a cloud.
void FightLevel::updateLevelHud() {
    if (++cloudTicks_ >= cloudInterval_) {
        cloudTicks_ = 0;
        spawnCloud();
    }
    // Without a local player the bar keeps its last value.
    if (const Player* own = localPlayer()) {
        playerBar_->setValue(own->hitPoints());
    }
    airshipBar_->setValue(CoglingGame::airshipHealth());
    // The position before this tick's move decides both visibility and speed, so a banner placed
    // by setBannerX shows up on the next tick.
    const float x = waveBanner_->x();
    if (x <= BannerGone) {
        waveBanner_->setVisible(false);
        return;
    }
    waveBanner_->setVisible(true);
    // From 255 the banner jumps to 245, then takes 60 ticks of one unit each to reach 185, where
    // the step goes back to 10. It ends at -705, and the tick after that hides it.
    waveBanner_->setX(x - (x > BannerSlowFrom && x <= BannerSlowTo ? BannerSlowStep : BannerStep));
}

void FightLevel::spawnCloud() {
    addParticle(CloudParticle::draw(this, CloudBaseSize, CloudDrift));
}

// --- Wave state ----------------------------------------------------------------

void FightLevel::onWaveStart(int32_t wave) {
    director_.onWaveStart(wave);
}

void FightLevel::onWaveComplete(int32_t wave) {
    director_.onWaveComplete(wave);
    if (isHeadless()) {
        return;
    }
    // The sky reddens with every wave of a match; the next configure resets it.
    skyColour_[0] *= SkyRedGain;
    skyColour_[1] /= SkyGreenLoss;
    skyColour_[2] /= SkyBlueLoss;
    applySky();
}

void FightLevel::setBannerX(float x) {
    // A headless level has no banner; the call then does nothing.
    if (waveBanner_) {
        waveBanner_->setX(x);
    }
}

void FightLevel::addDeadPlayer(const Player* player) {
    if (player) {
        // Only the id is passed on, so the list of dead players holds no pointer to a player
        // object.
        director_.addDeadPlayer(player->id());
    }
}

void FightLevel::removeDeadPlayer(const Player* player) {
    if (player) {
        director_.removeDeadPlayer(player->id());
    }
}

}  // namespace CoglingGame
