// The clouds of the sky: how one moves and dies, and how the fight level
// draws one, in a headless program.

#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/Random.h"
#include "levels/FightLevel.h"
#include "particles/CloudParticle.h"
#include "render/Drawable3D.h"

using CoglingGame::CloudParticle;
using CoglingGame::FightLevel;

namespace {

// Runs clouds in a headless fight level, first placed by hand and then drawn by the level's own
// spawnCloud. The level owns the particles, and add and newest lend out raw pointers that must not
// be used once processRemovals has taken a dead cloud away. The first test counts updates until a
// cloud reports itself dead. The second repeats the random draws from the same seed and compares
// the outcome.
class Clouds : public ::testing::Test {
protected:
    // Drawables take their ids from the one application object.
    Kestrum::Game game{"clouds", true};
    FightLevel level{true};

    CloudParticle* add(const glm::vec3& position, float size, float speed) {
        auto* cloud = new CloudParticle(&level, position, size, speed);
        level.addParticle(std::unique_ptr<Kestrum::Particle>(cloud));
        return cloud;
    }
    // The one particle added since before.
    CloudParticle* newest(const std::set<Kestrum::Particle*>& before) {
        // Set difference finds the new particle without relying on its place in the set; nullptr
        // means that nothing was added.
        for (Kestrum::Particle* particle : level.particles()) {
            if (!before.count(particle)) {
                return static_cast<CloudParticle*>(particle);
            }
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(Clouds, DiesOneUpdateAfterLeavingTheLevel) {
    struct Case {
        const char* what;
        glm::vec3 position;
        float speed;
        int killedInUpdate;
    } cases[] = {
        {"starts left of the level at 0", {-3.0f, 2.0f, -3.0f}, -0.5f, 2},
        {"crosses the right edge", {38.5f, 2.0f, -3.0f}, 0.5f, 3},
        {"stays inside", {20.0f, 2.0f, -3.0f}, -0.01f, 0},
    };
    for (const auto& c : cases) {
        CloudParticle* cloud = add(c.position, 4.0f, c.speed);
        EXPECT_EQ(cloud->drawable()->x(), std::max(c.position.x, 0.0f)) << c.what;
        int killedIn = 0;
        // Stops at the first update that reports death. killedIn stays 0 when the cloud outlives
        // all five, which is what the last case expects.
        for (int update = 1; update <= 5 && killedIn == 0; ++update) {
            cloud->update();
            killedIn = cloud->isDead() ? update : 0;
        }
        EXPECT_EQ(killedIn, c.killedInUpdate) << c.what;
        level.processRemovals();
    }
}

TEST_F(Clouds, TheFightLevelDrawsSizeDepthHeightAndThenTheShape) {
    for (uint32_t i = 1; i <= 300; ++i) {
        const uint32_t seed = i * 2654435761u;
        // What the draws must give, replayed from the same seed.
        Kestrum::srand15(seed);
        float size = 3.0f + static_cast<float>(Kestrum::rand15() % 20) / 256.0f;
        const float z = -(1.0f + static_cast<float>(Kestrum::rand15() % 1744) / 256.0f);
        // The range of this draw depends on the size drawn first, so the order matters: size 3.0
        // gives 12.625 * 256 = 3232 steps, and y ends below 12.625.
        float y = static_cast<float>(Kestrum::rand15() % static_cast<int>((15.625f - size) * 256.0f)) / 256.0f;
        // Taken before a high cloud loses one unit of size, so x still follows from the larger
        // size.
        const float x = 39.0625f - size;
        const int divisor = Kestrum::rand15() % 4;
        float speed = -0.75f;
        if (y > 4.75f) {
            size -= 1.0f;
            y += z;
            // Tests y after the depth was added: y 9 with z -2 gives 7 and speed -2.25, while y 6
            // gives 4 and keeps -0.75.
            speed = y > 5.75f ? -2.25f : speed;
        } else if (z > -2.0f) {
            speed = -0.375f;
        } else {
            y += z;
        }

        Kestrum::srand15(seed);
        const std::set<Kestrum::Particle*> before = level.particles();
        level.spawnCloud();
        EXPECT_EQ(Kestrum::rand15Draws(), 4u);
        CloudParticle* cloud = newest(before);
        ASSERT_NE(cloud, nullptr);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Kestrum::Drawable3D* shape = cloud->drawable();
        EXPECT_EQ(shape->x(), x);
        EXPECT_EQ(shape->y(), std::max(y, 0.0f));
        EXPECT_EQ(shape->z(), z);
        EXPECT_EQ(cloud->speed(), speed);
        // The extents come back from corner sums: equal up to their rounding.
        EXPECT_NEAR(shape->width(), size, 1e-5f);
        // The divisor runs from 0 to 3, and 0 counts as 1, so full height comes up for two of the
        // four values.
        EXPECT_NEAR(shape->height(), size / static_cast<float>(divisor == 0 ? 1 : divisor), 1e-5f);
        cloud->kill();
        level.processRemovals();
    }
}
