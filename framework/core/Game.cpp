/*
 * Runs a fixed-step game loop, either headless as a server or with a window, audio, input and
 * OpenGL drawing. The constructor builds the subsystems in dependency order, and run() calls
 * init() and then mainLoop(), which turns elapsed clock time into whole ticks. With a window, each
 * pass that has ticks due ends in one prepared and rendered frame; a headless pass only updates.
 * Window callbacks and the static accessors reach the game through one shared instance pointer, so
 * most of them need a living Game.
 */
#include "core/Game.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

#include "audio/AudioDevice.h"
#include "core/FatalError.h"
#include "core/SteadyClock.h"
#include "input/InputState.h"
#include "platform/GlfwClock.h"
#include "platform/Window.h"
#include "render/Camera.h"
#include "render/MatrixStack.h"
#include "render/Projection.h"
#include "render/Stage.h"

namespace Kestrum {

Game* Game::instance_ = nullptr;

namespace {

// Ticks beyond this stay in the accumulator for later passes, so a slow frame is followed by at
// most three updates before the next one is drawn.
constexpr uint32_t MaxTicksPerPass = 3;
constexpr double MaxElapsedMs = 250.0;
constexpr float FieldOfView = 90.0f;
constexpr float CameraNear = 0.01f;

}  // namespace

// The order matters: the clock and window need the library, GLEW needs the window's context, and
// the GL calls need GLEW. A headless game returns early, so its window, audio, camera, input and
// matrices stay null.
Game::Game(std::string title, bool headless) : headless_(headless), title_(std::move(title)) {
    instance_ = this;
    if (headless_) {
        // The server never touches the window library: it has no display.
        clock_ = std::make_unique<SteadyClock>();
        return;
    }
    if (!Window::initLibrary()) {
        reportFatal("Error. Unable to initialize GLFW.", FatalStartup);
    }
    clock_ = std::make_unique<GlfwClock>();
    audio_ = std::make_unique<AudioDevice>();
    openWindow();
    initGlew();
    // Errors left over from the set-up so far would otherwise be taken for failures by the
    // construction checks below, which are fatal.
    drainGlErrors();
    drainAlErrors();

    orthoMatrix_ = std::make_unique<glm::mat4>(1.0f);
    ortho(*orthoMatrix_, windowWidth_, windowHeight_);
    matrixStack_ = std::make_unique<MatrixStack>();
    input_ = std::make_unique<InputState>();
    input_->attachWindow(window_->handle());
    camera_ = std::make_unique<Camera>(0.0f, 0.0f, 0.75f, FieldOfView,
                                       static_cast<float>(windowWidth_) / static_cast<float>(windowHeight_),
                                       CameraNear, farDistance_);

    window_->setTitle(title_);
    window_->setSwapInterval(1);
    window_->showCursor();

    // Registered only now because the handlers dereference the input, camera and projection matrix
    // without a null check.
    Window::Callbacks callbacks;
    callbacks.size = &Game::windowSizeCallback;
    callbacks.close = &Game::windowCloseCallback;
    callbacks.key = &Game::keyCallback;
    callbacks.mouseButton = &Game::mouseButtonCallback;
    callbacks.character = &Game::charCallback;
    window_->registerCallbacks(callbacks);

    setGlState();
    checkGlErrors(FatalConstructionCheck);
    checkAlErrors(FatalConstructionCheck);
}

// Whatever may depend on the window or its context goes before the window, and the window before
// the library that made it.
Game::~Game() {
    if (!headless_) {
        matrixStack_.reset();
        camera_.reset();
        input_.reset();
        orthoMatrix_.reset();
        audio_.reset();
        window_.reset();
        Window::terminateLibrary();
    }
    // A game constructed later may have taken the pointer over; it must keep it.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void Game::openWindow() {
    window_ = std::make_unique<Window>();
    if (!window_->open(windowWidth_, windowHeight_, fullscreen_, resizable_)) {
        reportFatal(fullscreen_ ? "Error. Unable to create window/context (fullscreen)."
                                : "Error. Unable to create window/context (windowed).",
                    FatalStartup);
    }
}

void Game::initGlew() {
    if (glewInit() != GLEW_OK) {
        reportFatal("Error. Unable to initialize GLEW.", FatalStartup);
    }
    // The value reported here is the context's major version, not a FatalCode.
    if (!GLEW_VERSION_1_3) {
        reportFatal("Error. Requires OpenGL version 1.3.0 or higher to run.", window_->contextMajorVersion());
    }
}

void Game::setGlState() {
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Drawing order alone decides what covers what.
    glDepthFunc(GL_ALWAYS);
    glEnable(GL_BLEND);
    // Source alpha weights the mix: at 0.25 a pixel becomes a quarter new colour and three
    // quarters what was there, so things behind must be drawn first.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_MULTISAMPLE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glEnable(GL_POLYGON_OFFSET_POINT);
    // Point sizes and sprites are beyond 1.3: the fallback context has none.
    if (GLEW_VERSION_2_0) {
        glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    }
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    if (GLEW_VERSION_2_0) {
        // Coordinate replacement stays off: Mesa's llvmpipe applies it to
        // triangles too, so every textured quad showed a single texel.
        // Nothing is drawn as points.
        glEnable(GL_POINT_SPRITE);
    }
    glEnable(GL_POINT_SMOOTH);
    // GLEW leaves this entry point null on a context below 1.4, so an unguarded call would crash.
    if (GLEW_VERSION_1_4) {
        glPointParameterf(GL_POINT_SIZE_MAX, 1000.0f);
        glPointParameterf(GL_POINT_SIZE_MIN, 1.0f);
    }
}

void Game::run() {
    // A quit requested before the loop started (a signal during start-up)
    // still ends it.
    running_ = !quitRequested_.exchange(false);
    // running_ is set before this call, so a quit() from inside init() is kept and mainLoop()
    // returns at once.
    init();
    if (!headless_) {
        checkGlErrors(FatalStartup);
        checkAlErrors(FatalStartup);
    }
    mainLoop();
}

void Game::mainLoop() {
    if (!running_) {
        return;
    }
    double last = clock_->nowMs();
    double accumulator = 0.0;
    double secondTimer = 0.0;
    int frames = 0;
    do {
        const double now = clock_->nowMs();
        double elapsed = now - last;
        // Counts the real time, before a stall or resize zeroes it, so fps_ is measured against
        // the clock and not against game time.
        secondTimer += elapsed;
        if (secondTimer > 1000.0) {
            fps_ = frames;
            frames = 0;
            // Subtracting keeps the overshoot: at 1016 ms, 16 ms carry into the next second.
            secondTimer -= 1000.0;
        }
        // A stall is not caught up, and neither is the time a resize took.
        const bool stalled = elapsed > MaxElapsedMs;
        if (resetClock_ || stalled) {
            elapsed = 0.0;
            resetClock_ = false;
        }
        // A resize drops its time too, but only a real stall is reported to the hook.
        if (stalled) {
            onStallDropped();
        }
        accumulator += elapsed;
        // Rounds down to whole ticks. If a tick were 20 ms, 70 ms would give 3 ticks and leave 10
        // ms; 100 ms would give 5, of which 3 run now and 40 ms wait.
        const uint32_t due = static_cast<uint32_t>(accumulator / msPerTick_);
        // Taken before the ticks run, so the time they and the drawing use counts towards the next
        // pass.
        last = now;
        const uint32_t n = std::min(due, MaxTicksPerPass);
        if (n == 0) {
            // Until the next tick is due: nothing happens in between, and a
            // wake-up every millisecond costs an idle server more than ticks.
            clock_->sleepMs(msPerTick_ - accumulator);
        } else {
            accumulator -= static_cast<float>(n) * msPerTick_;
            runTicks(n, frames);
        }
    } while (running_);
}

// Headless, frames counts ticks, so fps() is the tick rate; with a window it counts one per pass,
// however many ticks ran. ticks_ rises after update(), which therefore sees the number of ticks
// already finished.
void Game::runTicks(uint32_t n, int& frames) {
    if (headless_) {
        frames += static_cast<int>(n);
        for (uint32_t i = 0; i < n; ++i) {
            update();
            ++ticks_;
        }
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        pollInput();
        update();
        ++ticks_;
    }
    ++frames;
    prepareFrame();
    render();
}

void Game::prepareFrame() {
    if (stage_) {
        stage_->update();
    }
    if (camera_) {
        const glm::mat4& viewProjection = camera_->viewProjection();
        // glm stores the matrix as 16 contiguous floats, column by column. The copy stays fixed
        // until the next frame, even if the camera moves.
        std::memcpy(cameraMatrix_.data(), &viewProjection[0][0], sizeof(float) * 16);
    }
}

void Game::render() {
    // Checked before drawing, so an error raised while drawing one frame ends the program at the
    // start of the next.
    checkGlErrors(FatalFrameCheck);
    checkAlErrors(FatalFrameCheck);
    if (!stage_) {
        return;
    }
    const auto& colour = stage_->clearColour();
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (draw3D_) {
        stage_->draw3D();
    }
    // Drawn after the 3D part, and so on top of it, as the depth test passes everything.
    if (draw2D_) {
        stage_->draw2D();
    }
    window_->swapBuffers();
    ++framesRendered_;
}

void Game::onWindowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
    glViewport(0, 0, width, height);
    // A minimised window reports no area; its projections would divide by zero.
    if (reprojectOnResize_ && width > 0 && height > 0) {
        ortho(*orthoMatrix_, width, height);
        camera_->setPerspective(FieldOfView, static_cast<float>(width) / static_cast<float>(height), CameraNear,
                                farDistance_);
    }
    resetClock_ = true;
}

void Game::pollInput() {
    input_->newTick();
}

// Two flags, because run() overwrites running_: the first ends a running loop, the second survives
// until run() reads it. Without a game this does nothing.
void Game::quit() {
    if (instance_) {
        instance_->running_ = false;
        instance_->quitRequested_ = true;
    }
}

uint32_t Game::nextDrawableId() {
    return ++instance_->drawableIdCounter_;
}

// Changes the window but not the projections; those follow in onWindowSize() when the size
// callback arrives. Without a window the value is only stored.
void Game::setWindowWidth(int width) {
    windowWidth_ = width;
    if (window_) {
        window_->setSize(windowWidth_, windowHeight_);
    }
}

void Game::setWindowHeight(int height) {
    windowHeight_ = height;
    if (window_) {
        window_->setSize(windowWidth_, windowHeight_);
    }
}

// Swap clocks before run(): each counts from its own arbitrary start, and mainLoop() compares
// readings across passes.
void Game::setClock(std::unique_ptr<Clock> clock) {
    clock_ = std::move(clock);
}

int Game::windowWidth() { return instance_->windowWidth_; }
int Game::windowHeight() { return instance_->windowHeight_; }
int Game::fps() { return instance_->fps_; }
// Returns null without a game, as input() and window() do, and also in a headless one; the
// unguarded accessors around it need a living Game.
Camera* Game::camera() { return instance_ ? instance_->camera_.get() : nullptr; }
InputState* Game::input() { return instance_ ? instance_->input_.get() : nullptr; }
MatrixStack* Game::matrixStack() { return instance_->matrixStack_.get(); }
const glm::mat4* Game::orthoMatrix() { return instance_->orthoMatrix_.get(); }
const float* Game::cameraMatrix() { return instance_->cameraMatrix_.data(); }
Window* Game::window() { return instance_ ? instance_->window_.get() : nullptr; }

void Game::windowSizeCallback(int width, int height) {
    instance_->onWindowSize(width, height);
}

void Game::windowCloseCallback() {
    // The loop finishes its pass; the destructor closes the window.
    instance_->running_ = false;
}

void Game::keyCallback(int key, int action) {
    instance_->input_->onKey(key, action);
}

void Game::mouseButtonCallback(int button, int action) {
    instance_->input_->onMouseButton(button, action);
}

void Game::charCallback(unsigned character) {
    // GLFW 3 reports presses only.
    instance_->input_->onChar(character);
}

}  // namespace Kestrum
