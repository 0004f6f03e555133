#pragma once
// The client's one chat and notice panel, shared by the lobby and the fight
// level: twelve lines in a ring, the newest at the bottom. Open, it shows all
// twelve and the line being typed over a translucent panel; closed, only the
// four newest, dimmed.

#include <array>
#include <memory>
#include <string>

namespace Kestrum {
class DrawableInterface;
class DrawableText;
class Stage;
}  // namespace Kestrum

namespace CoglingGame {

class ChatLog {
public:
    static constexpr uint32_t LineCount = 12;
    static constexpr uint32_t ClosedRows = 4;

    ChatLog();
    ~ChatLog();
    ChatLog(const ChatLog&) = delete;
    ChatLog& operator=(const ChatLog&) = delete;

    // The lines, then the panel, then the input text.
    void addToStage(Kestrum::Stage* stage);

    void addMessage(const std::string& text, float r, float g, float b);
    void setOpen(bool open);
    bool isOpen() const;
    void setInputLine(const std::string& text);
    const std::string& inputLine() const { return inputLine_; }
    // Every line empty and the ring back at 0; positions and colours stay.
    void clear();

    const Kestrum::DrawableText& line(size_t index) const { return *lines_[index]; }
    const Kestrum::DrawableInterface& background() const { return *background_; }
    const Kestrum::DrawableText& inputText() const { return *inputText_; }
    int32_t ringIndex() const { return ringIndex_; }

private:
    void putLine(const std::string& text, float r, float g, float b);

    std::array<std::unique_ptr<Kestrum::DrawableText>, LineCount> lines_;
    std::string inputLine_;
    int32_t ringIndex_ = LineCount - 1;
    std::unique_ptr<Kestrum::DrawableInterface> background_;
    std::unique_ptr<Kestrum::DrawableText> inputText_;
};

}  // namespace CoglingGame
