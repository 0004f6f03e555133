#pragma once
// What the pure drawing tests share: a headless application object (the
// drawables take their ids from it) and sheets of known size that need no
// image file and no OpenGL texture.

#include <gtest/gtest.h>

#include <memory>

#include "core/Game.h"
#include "render/DrawableText.h"
#include "render/Spriteset.h"

namespace RenderTest {

class FakeSheet : public Kestrum::Spriteset {
public:
    FakeSheet(int32_t pixelWidth, int32_t pixelHeight, int32_t rows = 1, int32_t columns = 1)
        : Spriteset(pixelWidth, pixelHeight, rows, columns) {}
};

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override { Kestrum::DrawableText::setFontSheet(nullptr); }
    void TearDown() override { Kestrum::DrawableText::setFontSheet(nullptr); }

    Kestrum::Game game_{"render test", true};
};

}  // namespace RenderTest
