// The generated images and sounds in the runtime folder: exactly the files
// the game loads, sizes that fit their sprite grids and collision boxes, the
// pixels the frame cut and the font rely on, sound formats and levels, and
// a generator that writes the same bytes every time.

#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const std::string RunDir = BRINDLEMOOR_RUN_DIR;

// The sprite sets: file, grid, whether it is a world sprite sheet (whose
// frame cut reads cell edges), and the size its collision box or its layout
// fixes (0 where the size is free). 256 pixels make one world unit.
struct ImageCase {
    const char* file;
    int rows, columns;
    bool sprite;
    int width, height;
};

const ImageCase Images[] = {
    {"PressStart.png", 1, 1, false, 256, 256},  // glyph layout assumes a 256-wide sheet
    {"cog.png", 2, 3, true, 117, 104},          // 36 × 50 player box + 3 × 2 pixels of cut
    {"cog2.png", 2, 3, true, 117, 104},
    {"power.png", 1, 17, true, 306, 32},        // 18 × 32 = 0.0703125 × 0.125 pick-up box
    {"ammo0.png", 1, 4, true, 0, 0},
    {"ammo1.png", 1, 1, true, 8, 8},            // 0.03125 shot box
    {"ammo3.png", 1, 1, true, 0, 0},
    {"ammo4.png", 1, 1, false, 16, 16},         // 0.0625 bomb box, pivot at its centre
    {"ammo5.png", 1, 1, false, 16, 16},         // 0.0625 Buster shot box
    {"ammo6.png", 1, 1, true, 16, 16},          // 0.0625 Spicy Curry shot box
    {"enemy1.png", 1, 8, true, 520, 101},       // 65 × 101 walker box
    {"enemy2.png", 1, 6, true, 1536, 256},      // 1 × 1 around the 0.5 × 1 tank box
    {"enemy3.png", 1, 1, false, 129, 96},       // 0.50390625 × 0.375 aircraft box
    {"enemy4.png", 1, 1, false, 246, 233},      // 0.9609375 × 0.91015625 battleship box
    {"white.png", 1, 1, false, 1, 1},
    {"tile0.png", 1, 1, false, 64, 64},         // 12 repeats = the 3-wide lobby floor, 0.25 high
    {"tile1.png", 1, 1, false, 32, 0},          // 24 repeats = 12 of tile2
    {"tile2.png", 1, 1, false, 64, 64},         // 20 repeats = the 5-wide platform, top at 4.5
    {"tile3.png", 1, 1, false, 64, 0},
    {"tile4.png", 1, 2, true, 0, 0},
    {"tile5.png", 2, 1, true, 0, 0},
    {"tile6.png", 1, 1, false, 256, 0},         // 1 unit: repeat count = ledge width
    {"tile7.png", 1, 1, true, 0, 0},
    {"tile8.png", 1, 1, false, 128, 128},       // 6 × 3 repeats fill the room
    {"tile9.png", 1, 1, false, 0, 0},
    {"tile10.png", 1, 1, false, 0, 0},
    {"tile11.png", 1, 1, false, 0, 0},
    {"tile12.png", 1, 1, false, 192, 192},      // the 0.75 block box
    {"tile13.png", 1, 1, false, 0, 0},
    {"title.png", 1, 1, false, 0, 0},
    {"complete.png", 1, 1, false, 0, 0},
};

const char* const Sounds[] = {"balloon.wav", "begin.wav", "birds.wav",   "enemy1.wav", "enemy2.wav",
                              "enemy3.wav",  "exp1.wav",  "exp2.wav",    "exp3.wav",   "hurt.wav",
                              "lose.wav",    "miss.wav",  "powerup.wav", "equip.wav",  "heal.wav",
                              "sys1.wav",    "sys2.wav",  "sys3.wav",    "win.wav",    "flame.wav"};

struct Image {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    const unsigned char* at(int x, int y) const { return pixels.get() + (static_cast<size_t>(y) * width + x) * 4; }
};

Image load(const std::string& file) {
    Image image;
    int channels = 0;
    image.pixels.reset(stbi_load((RunDir + "/img/" + file).c_str(), &image.width, &image.height, &channels, 4));
    return image;
}

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

uint32_t le32(const std::string& d, size_t at) {
    uint32_t v;
    std::memcpy(&v, d.data() + at, 4);
    return v;
}

uint16_t le16(const std::string& d, size_t at) {
    uint16_t v;
    std::memcpy(&v, d.data() + at, 2);
    return v;
}

// Reads the header chunks and the 16-bit samples of a WAV file.
Wav readWav(const std::string& path) {
    Wav wav;
    const std::string d = TestSupport::readFile(path);
    if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) {
        return wav;
    }
    for (size_t at = 12; at + 8 <= d.size();) {
        const std::string id = d.substr(at, 4);
        const uint32_t size = le32(d, at + 4);
        if (at + 8 + size > d.size()) {
            break;
        }
        if (id == "fmt " && size >= 16) {
            wav.format = le16(d, at + 8);
            wav.channels = le16(d, at + 10);
            wav.rate = static_cast<int>(le32(d, at + 12));
            wav.bits = le16(d, at + 22);
        } else if (id == "data") {
            wav.samples.resize(size / 2);
            std::memcpy(wav.samples.data(), d.data() + at + 8, wav.samples.size() * 2);
        }
        at += 8 + size + (size & 1);
    }
    return wav;
}

std::set<std::string> filesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

bool transparent(const Image& image, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (image.at(x, y)[3] != 0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

TEST(Assets, TheRuntimeFolderHoldsExactlyTheFilesTheGameLoads) {
    std::set<std::string> images, sounds;
    for (const ImageCase& c : Images) {
        images.insert(c.file);
    }
    sounds.insert(std::begin(Sounds), std::end(Sounds));
    EXPECT_EQ(images.size(), 31u);
    EXPECT_EQ(sounds.size(), 20u);
    EXPECT_EQ(filesIn(RunDir + "/img"), images);
    EXPECT_EQ(filesIn(RunDir + "/sound"), sounds);
}

TEST(Assets, EveryImageLoadsAndFitsItsGrid) {
    for (const ImageCase& c : Images) {
        const Image image = load(c.file);
        ASSERT_TRUE(image.pixels) << c.file << ": " << stbi_failure_reason();
        EXPECT_EQ(image.width % c.columns, 0) << c.file;
        EXPECT_EQ(image.height % c.rows, 0) << c.file;
        if (c.width != 0) {
            EXPECT_EQ(image.width, c.width) << c.file;
        }
        if (c.height != 0) {
            EXPECT_EQ(image.height, c.height) << c.file;
        }
    }
}

TEST(Assets, WhiteIsOneOpaqueWhitePixel) {
    const Image white = load("white.png");
    ASSERT_TRUE(white.pixels);
    ASSERT_EQ(white.width, 1);
    ASSERT_EQ(white.height, 1);
    EXPECT_EQ(std::vector<unsigned char>(white.at(0, 0), white.at(0, 0) + 4), (std::vector<unsigned char>{255, 255, 255, 255}));
}

TEST(Assets, FontSheetFollowsTheGlyphLayout) {
    const Image font = load("PressStart.png");
    ASSERT_TRUE(font.pixels);
    auto cellOf = [](char c) { return std::pair<int, int>{((c - 32) % 10) * 25, ((c - 32) / 10) * 25}; };
    // Space: cell 0, fully transparent.
    EXPECT_TRUE(transparent(font, 0, 0, 25, 25));
    // 'A' is cell 33: row 3, column 3, top-left pixel (75, 75); white glyph on transparent.
    const auto [ax, ay] = cellOf('A');
    EXPECT_EQ(ax, 75);
    EXPECT_EQ(ay, 75);
    int opaque = 0;
    for (int y = ay; y < ay + 24; ++y) {
        for (int x = ax; x < ax + 21; ++x) {
            const unsigned char* p = font.at(x, y);
            EXPECT_TRUE(p[3] == 0 || p[3] == 255) << "crisp edges at " << x << "," << y;
            if (p[3] == 255) {
                ++opaque;
                EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "white at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(opaque, 21 * 24 / 8);
    // Every printable character has a glyph, inside its 21 × 24 cell only.
    for (char c = 33; c <= 126; ++c) {
        const auto [x, y] = cellOf(c);
        EXPECT_FALSE(transparent(font, x, y, 21, 24)) << "glyph for '" << c << "'";
        EXPECT_TRUE(transparent(font, x + 21, y, 4, 25)) << "gap right of '" << c << "'";
        EXPECT_TRUE(transparent(font, x, y + 24, 21, 1)) << "gap below '" << c << "'";
    }
}

TEST(Assets, FrameCutEdgesOfSpriteSheetsAreTransparent) {
    // A one-row sheet drops each cell's rightmost column, a one-column sheet
    // reads the row above each cell, a sheet of both shrinks every cell by a
    // pixel: those pixels stay clear.
    for (const ImageCase& c : Images) {
        if (!c.sprite) {
            continue;
        }
        const Image image = load(c.file);
        ASSERT_TRUE(image.pixels) << c.file;
        const int cw = image.width / c.columns, ch = image.height / c.rows;
        for (int column = 0; column < c.columns; ++column) {
            EXPECT_TRUE(transparent(image, column * cw + cw - 1, 0, 1, image.height)) << c.file << " column " << column;
        }
        for (int row = 0; c.rows > 1 && row < c.rows; ++row) {
            EXPECT_TRUE(transparent(image, 0, row * ch + ch - 1, image.width, 1)) << c.file << " row " << row;
        }
    }
}

TEST(Assets, SoundsAre16BitMonoPcmAtOneRateAndNeverClip) {
    int rate = 0;
    for (const char* name : Sounds) {
        const Wav wav = readWav(RunDir + "/sound/" + name);
        EXPECT_EQ(wav.format, 1) << name;
        EXPECT_EQ(wav.channels, 1) << name;
        EXPECT_EQ(wav.bits, 16) << name;
        if (rate == 0) {
            rate = wav.rate;
        }
        EXPECT_EQ(wav.rate, rate) << name;
        ASSERT_FALSE(wav.samples.empty()) << name;
        int peak = 0;
        for (const int16_t s : wav.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_LT(peak, 32767 * 9 / 10) << name << " is too close to clipping";
        EXPECT_GT(peak, 32767 / 20) << name << " is barely audible";
    }
    EXPECT_GE(rate, 22050);
}

TEST(Assets, LoopsMeetTheirStarts) {
    for (const char* name : {"birds.wav", "balloon.wav"}) {
        const Wav wav = readWav(RunDir + "/sound/" + name);
        ASSERT_GT(wav.samples.size(), 1000u) << name;
        int largestStep = 0;
        for (size_t i = 1; i < wav.samples.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(wav.samples[i] - wav.samples[i - 1]));
        }
        const int seam = std::abs(wav.samples.front() - wav.samples.back());
        EXPECT_LE(seam, largestStep) << name;
        EXPECT_LT(seam, 32768 / 50) << name << ": the loop jumps where it repeats";
        EXPECT_GE(wav.samples.size(), static_cast<size_t>(wav.rate) * 4) << name << " loops too often";
    }
}

TEST(Assets, OftenRestartedSoundsStartAtOnce) {
    for (const char* name : {"hurt.wav", "miss.wav", "enemy3.wav", "flame.wav"}) {
        const Wav wav = readWav(RunDir + "/sound/" + name);
        ASSERT_FALSE(wav.samples.empty()) << name;
        int peak = 0;
        for (const int16_t s : wav.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        size_t onset = 0;
        while (onset < wav.samples.size() && std::abs(wav.samples[onset]) * 10 < peak) {
            ++onset;
        }
        EXPECT_LT(onset, static_cast<size_t>(wav.rate) * 2 / 1000) << name << " starts late";
        EXPECT_LT(wav.samples.size(), static_cast<size_t>(wav.rate)) << name << " is too long to restart often";
    }
}

TEST(Assets, TheGeneratorWritesTheSameBytesEveryRun) {
    const std::string dir = TestSupport::makeTempDir();
    {
        TestSupport::ChildProcess generator(BRINDLEMOOR_ASSET_GENERATOR, {dir}, dir);
        ASSERT_TRUE(generator.started());
        ASSERT_EQ(generator.waitForExit(100s), 0) << generator.output();
    }
    for (const char* sub : {"img", "sound"}) {
        const std::set<std::string> names = filesIn(RunDir + "/" + sub);
        EXPECT_EQ(filesIn(dir + "/" + sub), names);
        for (const std::string& name : names) {
            const std::string a = TestSupport::readFile(RunDir + "/" + sub + "/" + name);
            const std::string b = TestSupport::readFile(dir + "/" + sub + "/" + name);
            EXPECT_FALSE(a.empty()) << name;
            EXPECT_TRUE(a == b) << name << " differs between runs";
        }
    }
    fs::remove_all(dir);
}
