/*
 * Shows chat in twelve text drawables that are made once and reused. A message is split into rows;
 * each row overwrites the drawable at the ring index, lifts all rows by one step and takes the
 * bottom place. setOpen then decides from a row's height whether it shows and how strongly, so it
 * has to run again after rows move. The open state has no field of its own: it is the background's
 * visibility.
 */
#include "chat/ChatLog.h"

#include "Resources.h"
#include "chat/ChatText.h"
#include "render/DrawableInterface.h"
#include "render/DrawableText.h"
#include "render/Spriteset2D.h"
#include "render/Spriteset3D.h"
#include "render/Stage.h"

namespace CoglingGame {

namespace {

constexpr float PanelX = 5.0f;
constexpr float PanelY = 5.0f;
constexpr float PanelDepth = 0.8f;
constexpr float TextDepth = 0.9f;
constexpr float RowHeight = 15.0f;
constexpr float NewestRowY = 25.0f;
constexpr float LineWidth = 695.0f;
constexpr float LineHeight = 12.0f;
constexpr float GlyphExtra = -12.0f;
constexpr float ClosedAlpha = 0.625f;
// While closed, lines up to this height stay visible.
constexpr float ClosedTop = ChatLog::ClosedRows * RowHeight + 20.0f;

std::unique_ptr<Kestrum::DrawableText> makeText(float x, float y) {
    auto text = std::make_unique<Kestrum::DrawableText>(x, y, TextDepth, LineWidth, LineHeight);
    text->setGlyphExtra(GlyphExtra);
    return text;
}

}  // namespace

ChatLog::ChatLog() {
    // Reads whiteSheet at once, so the sprite sets must be loaded before a log is made.
    background_ = std::make_unique<Kestrum::DrawableInterface>(whiteSheet, PanelX, PanelY, PanelDepth);
    background_->setColour(1.0f, 1.0f, 1.0f, 0.4f);
    background_->scale(690.0f, LineCount * RowHeight + 25.0f);
    for (auto& line : lines_) {
        line = makeText(PanelX + 5.0f, 0.0f);
    }
    inputText_ = makeText(lines_[0]->x(), 10.0f);
    inputText_->setColour(0.0f, 0.0f, 0.0f, 1.0f);
}

ChatLog::~ChatLog() = default;

void ChatLog::addToStage(Kestrum::Stage* stage) {
    for (auto& line : lines_) {
        stage->add2D(line.get());
    }
    stage->add2D(background_.get());
    stage->add2D(inputText_.get());
}

// The row at ringIndex_ is the oldest or still unused. It is raised with the others and then put
// at the bottom, so heights run 25, 40, 55 from the newest up.
void ChatLog::putLine(const std::string& text, float r, float g, float b) {
    Kestrum::DrawableText& line = *lines_[static_cast<size_t>(ringIndex_)];
    line.setText(text);
    line.setColour(r, g, b, 1.0f);
    for (auto& each : lines_) {
        each->setY(each->y() + RowHeight);
    }
    line.setY(NewestRowY);
    ringIndex_ = ringIndex_ == 0 ? static_cast<int32_t>(LineCount) - 1 : ringIndex_ - 1;
}

void ChatLog::addMessage(const std::string& text, float r, float g, float b) {
    for (const std::string& row : splitChatMessage(text)) {
        putLine(row, r, g, b);
    }
    // Nothing opens or closes here: new rows come at full alpha and older ones have moved, so the
    // current state is applied afresh.
    setOpen(isOpen());
}

void ChatLog::setOpen(bool open) {
    background_->setVisible(open);
    inputText_->setVisible(open);
    for (auto& line : lines_) {
        const float* colour = line->cornerColour(0);
        // ClosedTop is 4 * 15 + 20 = 80: rows at 25 to 70 stay, the fifth at 85 goes.
        const bool shown = open || line->y() <= ClosedTop;
        const float alpha = open || !shown ? 1.0f : ClosedAlpha;
        line->setColour(colour[0], colour[1], colour[2], alpha);
        line->setVisible(shown);
    }
}

bool ChatLog::isOpen() const {
    return background_->isVisible();
}

void ChatLog::setInputLine(const std::string& text) {
    inputLine_ = text.substr(0, ChatRowLength);
    inputText_->setText(inputLine_);
}

void ChatLog::clear() {
    for (auto& line : lines_) {
        line->setText("");
    }
    ringIndex_ = 0;
}

}  // namespace CoglingGame
