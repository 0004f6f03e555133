/*
 * Paints shapes into a buffer of premultiplied float colours and turns the result into 8-bit
 * straight RGBA for a PNG. Fills and erasures go through forEachCovered, which asks coverage how
 * much of each nearby pixel lies inside the shape. Paints return straight colours, and fill
 * multiplies them by the final alpha. Whatever writes to the buffer must keep it premultiplied,
 * because draw, downsampled and rgba8 rely on that; rgba8 divides the alpha out again.
 */
#include "Canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace AssetGen {

namespace {

constexpr int Subsamples = 4;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

Colour rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The white or black target borrows the colour's own alpha, so only the brightness moves. A
// channel of 0.4 becomes 0.7 at amount 0.5 and 0.2 at -0.5.
Colour shade(Colour c, float amount) {
    if (amount >= 0.0f) {
        return mix(c, Colour{1.0f, 1.0f, 1.0f, c.a}, amount);
    }
    return mix(c, Colour{0.0f, 0.0f, 0.0f, c.a}, -amount);
}

Colour withAlpha(Colour c, float a) { return {c.r, c.g, c.b, a}; }

Paint solid(Colour c) {
    return [c](Vec2) { return c; };
}

Paint linear(Vec2 p0, Colour c0, Vec2 p1, Colour c1) {
    const Vec2 d = p1 - p0;
    // The floor keeps the division defined when both end points coincide; the paint is then c0
    // everywhere.
    const float len2 = std::max(dot(d, d), 1e-6f);
    return [=](Vec2 p) { return mix(c0, c1, clamp01(dot(p - p0, d) / len2)); };
}

Paint radial(Vec2 centre, float radius, Colour inner, Colour outer) {
    return [=](Vec2 p) { return mix(inner, outer, clamp01(length(p - centre) / radius)); };
}

Paint shaded(const Shape& shape, Colour base, float rim, float strength) {
    const Rect b = shape.bounds();
    return [shape, base, rim, strength, b](Vec2 p) {
        const float e = 0.5f;
        // Central differences over one pixel approximate the gradient of the distance, which
        // points out of the shape.
        const float gx = shape.distance({p.x + e, p.y}) - shape.distance({p.x - e, p.y});
        const float gy = shape.distance({p.x, p.y + e}) - shape.distance({p.x, p.y - e});
        const float gl = std::max(std::sqrt(gx * gx + gy * gy), 1e-6f);
        const float depth = -shape.distance(p);
        // Falls from 1 at the outline to 0 at a depth of rim: with rim 3, a point 1.5 pixels
        // inside gets 0.5.
        const float edge = clamp01(1.0f - depth / rim);
        // Outward normal (gx, gy); light comes from the upper left.
        const float light = -(gx * -0.6f + gy * -0.8f) / gl;
        const float height = b.y1 > b.y0 ? (p.y - b.y0) / (b.y1 - b.y0) : 0.5f;
        // The light value is -1 where the normal faces the upper left, so negating it brightens
        // that side. On such an outline at the very top, strength 0.35 gives 0.35 + 0.5 × 0.35 ×
        // 0.45, about 0.43. The clamp below stops strong settings from reaching pure white or
        // black.
        float amount = -light * edge * strength + (0.5f - height) * strength * 0.45f;
        return shade(base, std::clamp(amount, -0.6f, 0.6f));
    };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Colour{0, 0, 0, 0}) {}

float Canvas::coverage(const Shape& shape, float px, float py) const {
    const float d = shape.distance({px + 0.5f, py + 0.5f});
    if (d > 1.0f) {
        return 0.0f;
    }
    if (d < -1.0f) {
        return 1.0f;
    }
    int inside = 0;
    for (int j = 0; j < Subsamples; ++j) {
        for (int i = 0; i < Subsamples; ++i) {
            const Vec2 s{px + (i + 0.5f) / Subsamples, py + (j + 0.5f) / Subsamples};
            inside += shape.distance(s) < 0.0f ? 1 : 0;
        }
    }
    return static_cast<float>(inside) / (Subsamples * Subsamples);
}

template <typename Visit>
void Canvas::forEachCovered(const Shape& shape, Visit visit) {
    // The extra pixel keeps partly covered edge pixels in the loop. Clipping to the canvas lets
    // shapes hang over the border without indexing outside the buffer.
    const Rect b = shape.bounds().grown(1.0f);
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(b.x1)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(b.y1)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float cov = coverage(shape, static_cast<float>(x), static_cast<float>(y));
            if (cov > 0.0f) {
                visit(x, y, cov, pixels_[static_cast<size_t>(y) * width_ + x]);
            }
        }
    }
}

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity) {
    forEachCovered(shape, [&](int x, int y, float cov, Colour& d) {
        // The paint is sampled once per pixel, at its centre, so supersampling smooths outlines
        // but not detail within a paint. White at half coverage on an empty pixel stores 0.5 in
        // all four channels.
        const Colour c = paint({x + 0.5f, y + 0.5f});
        const float a = clamp01(c.a * cov * opacity);
        d.r = c.r * a + d.r * (1.0f - a);
        d.g = c.g * a + d.g * (1.0f - a);
        d.b = c.b * a + d.b * (1.0f - a);
        d.a = a + d.a * (1.0f - a);
    });
}

// The line colour also lies under the whole interior, so a translucent paint lets it show through.
void Canvas::ink(const Shape& shape, const Paint& paint, float line, Colour lineColour) {
    fill(grow(shape, line), lineColour);
    fill(shape, paint);
}

void Canvas::erase(const Shape& shape) {
    forEachCovered(shape, [](int, int, float cov, Colour& d) {
        const float keep = 1.0f - cov;
        d = {d.r * keep, d.g * keep, d.b * keep, d.a * keep};
    });
}

// Replaces what was there instead of compositing. The function returns straight colours, which are
// premultiplied here.
void Canvas::paintPixels(const std::function<Colour(int, int)>& f) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Colour c = f(x, y);
            pixels_[static_cast<size_t>(y) * width_ + x] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        }
    }
}

// Parts of the source that fall outside this canvas are skipped, so negative or overhanging
// offsets crop it.
void Canvas::draw(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.height_; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= height_) {
            continue;
        }
        for (int x = 0; x < src.width_; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= width_) {
                continue;
            }
            const Colour s = src.pixels_[static_cast<size_t>(y) * src.width_ + x];
            Colour& d = pixels_[static_cast<size_t>(ty) * width_ + tx];
            const float k = 1.0f - s.a;
            d = {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
        }
    }
}

void Canvas::tint(Colour c) {
    for (Colour& p : pixels_) {
        p = {p.r * c.r, p.g * c.g, p.b * c.b, p.a};
    }
}

void Canvas::clearColumn(int x) {
    for (int y = 0; y < height_; ++y) {
        pixels_[static_cast<size_t>(y) * width_ + x] = Colour{0, 0, 0, 0};
    }
}

void Canvas::clearRow(int y) {
    for (int x = 0; x < width_; ++x) {
        pixels_[static_cast<size_t>(y) * width_ + x] = Colour{0, 0, 0, 0};
    }
}

// Averaging premultiplied values weights each colour by its alpha, so clear pixels do not darken
// the edges. Columns and rows left over by the division are dropped: a height of 233 halves to
// 116.
Canvas Canvas::downsampled(int factor) const {
    Canvas out(width_ / factor, height_ / factor);
    const float n = static_cast<float>(factor * factor);
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            Colour sum{0, 0, 0, 0};
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    const Colour p = pixel(x * factor + i, y * factor + j);
                    sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
                }
            }
            out.setPixel(x, y, {sum.r / n, sum.g / n, sum.b / n, sum.a / n});
        }
    }
    return out;
}

Canvas Canvas::enlarged(int factor) const {
    Canvas out(width_ * factor, height_ * factor);
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            out.setPixel(x, y, pixel(x / factor, y / factor));
        }
    }
    return out;
}

Colour Canvas::pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

void Canvas::setPixel(int x, int y, Colour premultiplied) {
    pixels_[static_cast<size_t>(y) * width_ + x] = premultiplied;
}

std::vector<uint8_t> Canvas::rgba8() const {
    const size_t n = pixels_.size();
    std::vector<uint8_t> out(n * 4);
    std::vector<Colour> straight(n);
    std::vector<uint8_t> known(n);
    std::vector<size_t> unknown;
    for (size_t i = 0; i < n; ++i) {
        const Colour p = pixels_[i];
        const uint8_t a8 = static_cast<uint8_t>(std::lround(clamp01(p.a) * 255.0f));
        // Judged on the rounded alpha, so an alpha that rounds to 0 counts as transparent and is
        // never used as a divisor.
        known[i] = a8 > 0;
        if (known[i]) {
            straight[i] = Colour{p.r / p.a, p.g / p.a, p.b / p.a, p.a};
        } else {
            unknown.push_back(i);
        }
        out[i * 4 + 3] = a8;
    }
    // Spread the edge colours a few pixels into the transparent area.
    for (int pass = 0; pass < 4 && !unknown.empty(); ++pass) {
        // New colours wait here until the pass ends; written at once, they would feed later pixels
        // of the same pass and smear towards the lower right. Each pass thus advances one pixel in
        // every direction.
        std::vector<std::pair<size_t, Colour>> found;
        std::vector<size_t> still;
        for (const size_t i : unknown) {
            const int x = static_cast<int>(i % width_), y = static_cast<int>(i / width_);
            Colour sum{0, 0, 0, 0};
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) {
                        continue;
                    }
                    const size_t j = static_cast<size_t>(ny) * width_ + nx;
                    if (known[j]) {
                        sum = {sum.r + straight[j].r, sum.g + straight[j].g, sum.b + straight[j].b, 0};
                        ++count;
                    }
                }
            }
            if (count > 0) {
                found.push_back({i, Colour{sum.r / count, sum.g / count, sum.b / count, 0}});
            } else {
                still.push_back(i);
            }
        }
        for (const auto& [i, c] : found) {
            straight[i] = c;
            known[i] = 1;
        }
        unknown.swap(still);
    }
    // Pixels the passes did not reach keep black, and their alpha of 0 was already stored above.
    for (size_t i = 0; i < n; ++i) {
        out[i * 4 + 0] = static_cast<uint8_t>(std::lround(clamp01(straight[i].r) * 255.0f));
        out[i * 4 + 1] = static_cast<uint8_t>(std::lround(clamp01(straight[i].g) * 255.0f));
        out[i * 4 + 2] = static_cast<uint8_t>(std::lround(clamp01(straight[i].b) * 255.0f));
    }
    return out;
}

bool Canvas::writePng(const std::string& path) const {
    const std::vector<uint8_t> data = rgba8();
    return stbi_write_png(path.c_str(), width_, height_, 4, data.data(), width_ * 4) != 0;
}

}  // namespace AssetGen
