#pragma once
// Base of the game's three levels. It fixes the world's extent and owns the
// three collision grids and the level geometry; in the client it does what
// every playing level does each tick: the cover that slides off on entry,
// the camera following the local player, the sound positions, the debug
// overlay, chat input and the heads-up display.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "world/Level.h"

namespace Kestrum {
struct CollisionBox;
class CollisionGrid;
class DrawableSingle;
}  // namespace Kestrum

namespace CoglingGame {

class CoglingLevel : public Kestrum::Level {
public:
    static constexpr float Width = 39.0625f;
    static constexpr float Height = 15.625f;
    static constexpr float Depth = 7.8125f;

    CoglingLevel(int32_t id, bool headless);
    ~CoglingLevel() override;

    void activate() override;
    void deactivate() override;
    void clientUpdate() override;

    // The concrete level's own per-tick presentation, called last.
    virtual void updateLevelHud() {}

    void updateCameraAndListener();
    void updateDebugOverlay();
    void updateChatLine();
    void updateStatusHud();

    Kestrum::CollisionGrid* geometryGrid() const { return geometryGrid_.get(); }
    Kestrum::CollisionGrid* enemyGrid() const { return enemyGrid_.get(); }
    Kestrum::CollisionGrid* playerGrid() const { return playerGrid_.get(); }
    // The solid boxes, owned by the concrete level; the first also bounds the
    // camera.
    std::vector<Kestrum::CollisionBox*>& geometryBoxes() { return geometryBoxes_; }

    const std::string& chatLine() const { return chatLine_; }
    bool isCoverDone() const { return coverDone_; }
    Kestrum::DrawableSingle* weaponIcon() const { return weaponIcon_.get(); }
    // Chef, Wrench, Spring, Shoes, Binoculars, Shield.
    Kestrum::DrawableSingle* effectIcon(size_t index) const { return effectIcons_[index].get(); }
    static bool isDebugOverlayOn() { return debugOverlay_; }

protected:
    // Entering a level: the cover over the whole window, play input off.
    void putCoverOn();
    // Moves the cover one step to the left while it is right of gone; false
    // once it has got there.
    static bool slideCoverTowards(float gone);

private:
    void slideCover();

    std::vector<Kestrum::CollisionBox*> geometryBoxes_;
    std::unique_ptr<Kestrum::CollisionGrid> geometryGrid_;
    std::unique_ptr<Kestrum::CollisionGrid> enemyGrid_;
    std::unique_ptr<Kestrum::CollisionGrid> playerGrid_;
    std::string chatLine_;
    bool coverDone_ = false;
    std::unique_ptr<Kestrum::DrawableSingle> weaponIcon_;
    std::array<std::unique_ptr<Kestrum::DrawableSingle>, 6> effectIcons_;

    // TAB's flag, one for the whole program.
    static bool debugOverlay_;
};

}  // namespace CoglingGame
