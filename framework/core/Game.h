#pragma once
// The application object: exactly one per process. It owns the window, the
// OpenGL and OpenAL contexts, the camera, the matrix stack and the input, and
// runs the fixed 60-tick loop. Whether it is headless (the dedicated server:
// no window, no GL, no AL, no input) is fixed at construction.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/mat4x4.hpp>

namespace Kestrum {

class AudioDevice;
class Camera;
class Clock;
class InputState;
class MatrixStack;
class Stage;
class Window;

class Game {
public:
    Game(std::string title, bool headless);
    virtual ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Loads the game's resources and levels; called once before the loop.
    virtual void init() {}
    // One fixed tick.
    virtual void update() {}
    // The loop has just dropped a stall longer than it catches up.
    virtual void onStallDropped() {}

    // Sets running, initialises, checks for pending GL/AL errors, runs the loop.
    void run();
    void mainLoop();
    // What a pass that ran ticks does before it draws: updates the stage and
    // copies the camera's view-projection for the 3D pass.
    void prepareFrame();
    void render();
    void onWindowSize(int width, int height);
    void pollInput();

    static void quit();
    static uint32_t nextDrawableId();
    static Game* instance() { return instance_; }

    void setStage(Stage* stage) { stage_ = stage; }
    Stage* stage() const { return stage_; }
    void setWindowWidth(int width);
    void setWindowHeight(int height);
    // Replaces the loop's time source; tests script it.
    void setClock(std::unique_ptr<Clock> clock);
    void setDraw2D(bool on) { draw2D_ = on; }
    void setDraw3D(bool on) { draw3D_ = on; }

    static int windowWidth();
    static int windowHeight();
    static int fps();
    static Camera* camera();
    static InputState* input();
    static MatrixStack* matrixStack();
    static const glm::mat4* orthoMatrix();
    static const float* cameraMatrix();
    static Window* window();

    uint32_t tickCount() const { return ticks_; }
    uint32_t ticksPerSecond() const { return ticksPerSecond_; }
    float msPerTick() const { return msPerTick_; }
    bool isHeadless() const { return headless_; }
    bool isRunning() const { return running_; }
    const std::string& title() const { return title_; }
    // Frames swapped to the screen so far.
    uint64_t framesRendered() const { return framesRendered_; }

    // Window callbacks; they reach the object through instance().
    static void windowSizeCallback(int width, int height);
    static void windowCloseCallback();
    static void keyCallback(int key, int action);
    static void mouseButtonCallback(int button, int action);
    static void charCallback(unsigned character);

private:
    void openWindow();
    void initGlew();
    void setGlState();
    void runTicks(uint32_t n, int& frames);

    static Game* instance_;

    uint32_t drawableIdCounter_ = 0;
    std::unique_ptr<MatrixStack> matrixStack_;
    std::unique_ptr<glm::mat4> orthoMatrix_;
    std::unique_ptr<Camera> camera_;
    std::unique_ptr<InputState> input_;
    Stage* stage_ = nullptr;
    uint32_t ticks_ = 0;
    uint32_t ticksPerSecond_ = 60;
    float msPerTick_ = 1000.0f / 60.0f;
    int windowWidth_ = 700;
    int windowHeight_ = 700;
    float farDistance_ = 100.0f;
    // Cleared from the window's close callback and from the server's signal
    // handler, hence atomic.
    std::atomic<bool> running_{false};
    std::atomic<bool> quitRequested_{false};
    bool fullscreen_ = false;
    bool reprojectOnResize_ = true;
    bool resizable_ = false;
    bool resetClock_ = false;
    const bool headless_;
    bool draw2D_ = true;
    bool draw3D_ = true;
    int fps_ = 0;
    uint64_t framesRendered_ = 0;
    std::string title_;
    std::unique_ptr<AudioDevice> audio_;
    std::array<float, 16> cameraMatrix_{};
    std::unique_ptr<Window> window_;
    std::unique_ptr<Clock> clock_;
};

}  // namespace Kestrum
