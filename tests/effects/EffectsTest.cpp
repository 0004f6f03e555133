// The client-only effects without a window: the timelines of the collect
// sparks and the explosion, and what the two health bars show for a value.

#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/Random.h"
#include "hud/BaseHealthbar.h"
#include "hud/PlayerHealthbar.h"
#include "levels/FightLevel.h"
#include "particles/CollectParticle.h"
#include "particles/ExplodeParticle.h"
#include "render/DrawableFilled.h"
#include "render/DrawableInterface.h"
#include "render/RenderFixture.h"

using CoglingGame::BaseHealthbar;
using CoglingGame::CollectParticle;
using CoglingGame::ExplodeParticle;
using CoglingGame::PlayerHealthbar;

namespace {

const glm::vec3 At(20.0f, 5.0f, -1.0f);

class Effects : public ::testing::Test {
protected:
    // Drawables take their ids from the one application object.
    Kestrum::Game game{"effects", true};
    CoglingGame::FightLevel level{true};

    // The update in which the particle killed itself; 0 when it lived on.
    static int killedIn(Kestrum::Particle& particle, int updates) {
        for (int update = 1; update <= updates; ++update) {
            particle.update();
            if (particle.isDead()) {
                return update;
            }
        }
        return 0;
    }
};

}  // namespace

TEST_F(Effects, ASparkFliesOffGrowsFadesAndIsKilledInItsThirtiethUpdate) {
    Kestrum::srand15(7);
    const float r1 = static_cast<float>(Kestrum::rand15()) / 32767.0f - 0.5f;
    const float r2 = static_cast<float>(Kestrum::rand15()) / 32767.0f - 0.5f;
    Kestrum::srand15(7);
    CollectParticle spark(&level, At);
    EXPECT_EQ(spark.velocityX(), r2 / 30.0f);
    EXPECT_EQ(spark.velocityY(), r1 / 30.0f);
    Kestrum::DrawableFilled& shape = *spark.shape();
    EXPECT_EQ(shape.x(), At.x);
    EXPECT_EQ(shape.depthOffset(), 255.0f);
    EXPECT_EQ(shape.cornerColour(0)[2], 1.0f);

    spark.update();
    EXPECT_EQ(shape.cornerColour(0)[3], 1.0f);
    EXPECT_EQ(shape.x(), At.x + spark.velocityX());
    spark.update();
    EXPECT_FLOAT_EQ(shape.cornerColour(0)[3], 0.7f);
    EXPECT_EQ(shape.cornerColour(0)[0], 0.4f);
    EXPECT_EQ(shape.scaleX(), 1.025f);
    // Two updates are behind it: killed in its 30th.
    EXPECT_EQ(killedIn(spark, 40), 28);
}

TEST_F(Effects, AnExplosionGrowsInPlaceFadesAndIsKilledInItsFortiethUpdate) {
    struct Case {
        bool withSound;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withSound);
        auto flash = std::make_unique<ExplodeParticle>(&level, At, c.withSound, nullptr);
        // Without its bang it has no source for its destructor to touch.
        EXPECT_EQ(flash->source() != nullptr, c.withSound);
        Kestrum::DrawableFilled& shape = *flash->shape();
        EXPECT_EQ(shape.cornerColour(0)[0], 1.0f);
        EXPECT_EQ(shape.cornerColour(0)[1], 0.1f);
        flash->update();
        flash->update();
        EXPECT_EQ(shape.scaleX(), 1.1f);
        EXPECT_FLOAT_EQ(shape.cornerColour(0)[3], 0.95f);
        // Two updates are behind it: killed in its 40th.
        EXPECT_EQ(killedIn(*flash, 60), 38);
        EXPECT_EQ(shape.x(), At.x);
        EXPECT_EQ(shape.y(), At.y);
    }
}

TEST_F(Effects, ThePlayerBarShowsOnePipPerHitPoint) {
    RenderTest::FakeSheet pip(12, 16);
    PlayerHealthbar bar({270.0f, 618.0f, 0.5f}, &pip);
    EXPECT_EQ(bar.shownValue(), 5u);
    for (uint32_t i = 0; i < PlayerHealthbar::PipCount; ++i) {
        EXPECT_EQ(bar.pip(i)->x(), 270.0f + 12.0f * static_cast<float>(i));
        EXPECT_EQ(bar.pip(i)->y(), 618.0f);
    }
    for (uint32_t value : {0u, 3u, 5u, 9u}) {
        SCOPED_TRACE(value);
        bar.setValue(value);
        EXPECT_EQ(bar.shownValue(), value);
        for (uint32_t i = 0; i < PlayerHealthbar::PipCount; ++i) {
            const float* colour = bar.pip(i)->cornerColour(0);
            const bool held = i < value;
            EXPECT_EQ(colour[0], held ? 1.0f : 0.0f) << i;
            EXPECT_EQ(colour[3], held ? 1.0f : 0.5f) << i;
        }
    }
}

TEST_F(Effects, TheAirshipBarIsTwoImageWidthsPerPointAndOneAtZero) {
    RenderTest::FakeSheet frame(216, 24);
    RenderTest::FakeSheet white(1, 1);
    BaseHealthbar bar({242.0f, 660.0f, 0.5f}, &frame, &white);
    Kestrum::DrawableInterface& green = *bar.bar();
    EXPECT_EQ(green.x(), 242.0f + 108.0f);
    EXPECT_EQ(green.y(), 660.0f + 6.0f);
    EXPECT_EQ(green.z(), 0.5f - 0.01f);
    EXPECT_EQ(green.cornerColour(0)[1], 0.5f);
    EXPECT_EQ(green.scaleX(), 200.0f);
    EXPECT_EQ(green.scaleY(), 12.0f);
    const float unit = green.width() / 200.0f;

    struct Case {
        uint32_t value;
        float factor;
    } cases[] = {{100, 200.0f}, {100, 200.0f}, {0, 1.0f}, {0, 1.0f}, {37, 74.0f}, {1, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        bar.setValue(c.value);
        EXPECT_EQ(bar.barScale(), static_cast<uint32_t>(c.factor));
        EXPECT_EQ(green.scaleX(), c.factor);
        EXPECT_EQ(green.width(), unit * c.factor);
        // The height stays, also at 0, where the bar is one image wide.
        EXPECT_EQ(green.scaleY(), 12.0f);
        EXPECT_TRUE(green.isScaled());
    }
    // Many ticks of changing values leave no drift.
    for (uint32_t tick = 0; tick < 5000; ++tick) {
        bar.setValue(tick % 101);
    }
    bar.setValue(63);
    EXPECT_EQ(green.scaleX(), 126.0f);
    EXPECT_EQ(green.width(), unit * 126.0f);
}
