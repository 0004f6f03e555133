// One drawn frame of a busy level at 700 x 700: 500 world sprites, 50 tiled
// strips and 20 texts. Each frame the camera follows a moving player and
// every sprite moves and animates, so the octree re-placement, the frustum
// culling and the visible-set rebuild all run. Run it on a display (under
// xvfb-run with Mesa llvmpipe in CI); the counters split the frame into the
// stage update and the render (wall time, the render up to glFinish).

#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/Random.h"
#include "render/Camera.h"
#include "render/DrawableSingle.h"
#include "render/DrawableText.h"
#include "render/DrawableTiled.h"
#include "render/Spriteset2D.h"
#include "render/Spriteset3D.h"
#include "render/SpritesetTiled.h"
#include "render/Stage.h"

using namespace Kestrum;

namespace {

constexpr float LevelWidth = 39.0625f;
constexpr float LevelHeight = 15.625f;
constexpr float LevelDepth = 7.8125f;
constexpr int Sprites = 500;
constexpr int Strips = 50;
constexpr int Texts = 20;

// The draws come from one shared generator, so adding or moving a call changes every later
// position in the scene.
float uniform(float low, float high) {
    return low + (high - low) * static_cast<float>(rand15()) / 32767.0f;
}

// Every fourth byte is alpha at 255, so the image is opaque. The colour bytes step by 7 modulo
// 256: the first pixel is 0, 7, 14 and the second 28, 35, 42. The pattern repeats every 64 pixels,
// so at sizes 64 and 256 all rows are alike.
void writeImage(const std::string& path, int size) {
    std::vector<unsigned char> pixels(static_cast<size_t>(size * size * 4));
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<unsigned char>(i % 4 == 3 ? 255 : (i * 7) % 256);
    }
    if (!stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

class BenchGame : public Game {
public:
    BenchGame() : Game("Brindlemoor stage bench", false) {}
};

struct Scene {
    Scene() : stage(LevelWidth, LevelHeight, LevelDepth) {
        // A writable array, because mkdtemp puts the final name in place of the X's.
        char dir[] = "/tmp/brindlemoor-bench-XXXXXX";
        if (!mkdtemp(dir)) {
            std::exit(1);
        }
        const std::string base = dir;
        writeImage(base + "/sheet.png", 256);
        writeImage(base + "/tile.png", 64);
        writeImage(base + "/font.png", 256);
        sheet = std::make_unique<Spriteset3D>(base + "/sheet.png", 4, 4);
        tile = std::make_unique<SpritesetTiled>(base + "/tile.png");
        font = std::make_unique<Spriteset2D>(base + "/font.png");
        // The sheets must be done with their files once constructed, as these go now; rmdir takes
        // only an empty directory.
        for (const char* name : {"/sheet.png", "/tile.png", "/font.png"}) {
            std::remove((base + name).c_str());
        }
        rmdir(dir);
        DrawableText::setFontSheet(font.get());

        // The fixed seed makes every run of one build start from the same layout.
        srand15(7);
        for (int i = 0; i < Sprites; ++i) {
            auto s = std::make_unique<DrawableSingle>(sheet.get(), uniform(0.0f, LevelWidth - 0.3f),
                                                      uniform(0.0f, LevelHeight - 0.3f), uniform(-3.0f, -0.75f));
            // Offsets run from 0 to 204 and start over, so sprites 0, 205 and 410 share offset 0.
            s->setDepthOffset(static_cast<float>(i % 205));
            // The stage gets a plain pointer while the vector keeps ownership, so get() has to
            // come before the move.
            stage.add3D(s.get());
            sprites.push_back(std::move(s));
        }
        for (int i = 0; i < Strips; ++i) {
            auto t = std::make_unique<DrawableTiled>(tile.get(), 8.0f, 1.0f, uniform(0.0f, LevelWidth - 2.0f),
                                                     uniform(0.0f, LevelHeight - 0.25f), uniform(-4.0f, -1.0f));
            stage.add3D(t.get());
            strips.push_back(std::move(t));
        }
        for (int i = 0; i < Texts; ++i) {
            // Two columns of ten rows, by integer division: text 19 lands at x = 360, y = 10 + 9 *
            // 68 = 622.
            auto t = std::make_unique<DrawableText>(10.0f + (i % 2) * 350.0f, 10.0f + (i / 2) * 68.0f, 0.5f, 330.0f,
                                                    55.0f);
            t->setText("Wave 12  Score 004711  Players 4 of 12 ok");
            stage.add2D(t.get());
            texts.push_back(std::move(t));
        }
        game.setStage(&stage);
    }
    // This body runs before any member is destroyed, so the stage lets go of the drawables, and
    // the text class of the font, while all of them still exist.
    ~Scene() {
        for (auto& s : sprites) stage.remove3D(s.get());
        for (auto& t : strips) stage.remove3D(t.get());
        for (auto& t : texts) stage.remove2D(t.get());
        DrawableText::setFontSheet(nullptr);
    }

    // One tick's worth of change: the camera follows, sprites walk and
    // animate, one text (a counter) changes.
    void step(bool followCamera) {
        ++frame;
        if (followCamera) {
            // x goes from 2.0 up to 2 + 1399 * 0.025 = 36.975, inside the level's width, then
            // jumps back to 2.0 at frame 1400.
            const float x = 2.0f + static_cast<float>(frame % 1400) * 0.025f;
            Game::camera()->setPosition(x, 6.0f, -0.343709f);
        } else {
            Game::camera()->setPosition(LevelWidth / 2, LevelHeight / 2, 30.0f);
        }
        // The direction flips every 120 frames, so sprites swing about 1.2 units and don't drift
        // away: +1.19 after frame 119, back to -0.01 after frame 239.
        const float dx = (frame / 120) % 2 == 0 ? 0.01f : -0.01f;
        for (auto& s : sprites) {
            s->moveX(dx);
            // A new column every 8 frames, cycling through 0 to 3 in 32 frames.
            s->setColumn((frame / 8) % 4);
        }
        texts[0]->setText("Frame " + std::to_string(frame));
    }

    // Member order matters: destruction runs in reverse, so the drawables go before their sheets,
    // then the stage, and the game last.
    BenchGame game;
    Stage stage;
    std::unique_ptr<Spriteset> sheet, tile, font;
    std::vector<std::unique_ptr<DrawableSingle>> sprites;
    std::vector<std::unique_ptr<DrawableTiled>> strips;
    std::vector<std::unique_ptr<DrawableText>> texts;
    // Not reset between benchmarks, so each one carries on from the count the last one reached.
    uint64_t frame = 0;
};

Scene* scene = nullptr;

void frames(benchmark::State& state, bool followCamera) {
    using Clock = std::chrono::steady_clock;
    double updateMs = 0.0;
    double renderMs = 0.0;
    for (auto _ : state) {
        // Outside both counters, but still part of the iteration time that the library reports.
        scene->step(followCamera);
        const auto start = Clock::now();
        scene->game.prepareFrame();
        const auto updated = Clock::now();
        scene->stage.render(true, true);
        // Waits until the GL work is complete; without it the render time could cover little more
        // than issuing the commands.
        glFinish();
        const auto rendered = Clock::now();
        updateMs += std::chrono::duration<double, std::milli>(updated - start).count();
        renderMs += std::chrono::duration<double, std::milli>(rendered - updated).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["update_ms"] = updateMs / n;
    state.counters["render_ms"] = renderMs / n;
    // Taken from the last frame only, unlike the two averages above.
    state.counters["drawn_3d"] = static_cast<double>(scene->stage.visibleDrawables().size());
}

void BM_FrameFollowingCamera(benchmark::State& state) {
    frames(state, true);
}

void BM_FrameWholeLevelInView(benchmark::State& state) {
    frames(state, false);
}

}  // namespace

BENCHMARK(BM_FrameFollowingCamera)->Unit(benchmark::kMillisecond);
// The same frames again, now with the CPU time of the whole process, worker threads included, and
// with wall time deciding how many iterations run.
BENCHMARK(BM_FrameFollowingCamera)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_FrameWholeLevelInView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWholeLevelInView)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Built only once the arguments are accepted, and shared by all the benchmarks; it is
    // destroyed when main returns, after the plain pointer has been cleared.
    auto owned = std::make_unique<Scene>();
    scene = owned.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene = nullptr;
    return 0;
}
