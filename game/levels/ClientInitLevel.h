#pragma once
// The client's first screen: name, server address and port, each confirmed
// with ENTER and remembered in "data.txt"; after the port the client
// connects, and the server's level change replaces this screen.

#include <memory>
#include <string>

#include "levels/CoglingLevel.h"

namespace Kestrum {
class DrawableInterface;
class DrawableText;
class DrawableTiled;
class Spriteset2D;
}  // namespace Kestrum

namespace CoglingGame {

class ClientInitLevel : public CoglingLevel {
public:
    static constexpr const char* DataFile = "data.txt";

    ClientInitLevel();
    ~ClientInitLevel() override;

    glm::vec3 spawnPoint(int32_t spawnIndex) override;
    void activate() override;
    void onPeerAdded(ENetPeer* /*peer*/) override {}
    void clientUpdate() override;

    // The typed player name; the hello and the chat cap read it.
    std::string& name() { return name_; }
    const std::string& serverAddress() const { return serverAddress_; }

    void loadConnectData();
    void saveConnectData() const;
    // One cloud entering at the right edge, and one of those that fill the
    // sky when the screen is shown.
    void spawnCloud();
    void spawnInitialCloud();

    // The prompt, the field being edited and whether it shows; for tests.
    std::string promptText() const;
    std::string fieldText() const;
    bool isFieldVisible() const;
    bool isConnecting() const { return portDone_; }

private:
    void stepBack();
    void confirmField();
    void startConnecting();
    // Back to the port prompt, the typed port in the field.
    void showPortPrompt();
    void paste();
    void setField(const std::string& text);

    std::unique_ptr<Kestrum::Spriteset2D> titleSheet_;
    std::unique_ptr<Kestrum::DrawableInterface> title_;
    std::unique_ptr<Kestrum::DrawableText> prompt_;
    std::unique_ptr<Kestrum::DrawableTiled> ground_;
    std::unique_ptr<Kestrum::DrawableTiled> grass_;
    std::unique_ptr<Kestrum::DrawableText> field_;
    // What the field holds: its text box shows only what fits.
    std::string fieldText_;
    std::string serverAddress_;
    std::string port_;
    std::string name_;
    bool nameDone_ = false;
    bool addressDone_ = false;
    bool portDone_ = false;
    int32_t portNumber_ = 0;
    int32_t cloudTimer_ = 0;
    int32_t cloudPeriod_ = 90;
};

}  // namespace CoglingGame
