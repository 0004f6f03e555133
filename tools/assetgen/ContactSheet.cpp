#include "ContactSheet.h"

#include <algorithm>

#include "PixelFont.h"

namespace AssetGen {

namespace {

void checkerboard(Canvas& c, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            const float v = dark ? 0.62f : 0.78f;
            if (x0 + x < c.width() && y0 + y < c.height()) {
                c.setPixel(x0 + x, y0 + y, {v, v, v, 1.0f});
            }
        }
    }
}

int zoomFor(const Canvas& c) {
    const int longest = std::max(c.width(), c.height());
    if (longest <= 16) return 6;
    if (longest <= 40) return 4;
    if (longest <= 130) return 3;
    if (longest <= 300) return 2;
    return 1;
}

}  // namespace

Canvas contactSheet(const std::vector<PaintedImage>& images) {
    const int sheetWidth = 1800;
    const int pad = 16, labelHeight = 24;
    // First pass: lay the panels out in rows.
    struct Placed { const PaintedImage* image; int x, y, zoom; };
    std::vector<Placed> placed;
    int x = pad, y = pad, rowHeight = 0;
    for (const PaintedImage& image : images) {
        const int zoom = zoomFor(image.canvas);
        const int w = std::max(image.canvas.width() * zoom, textBlocks(image.asset->file) * 2);
        const int h = image.canvas.height() * zoom + labelHeight;
        if (x + w > sheetWidth - pad) {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }
        placed.push_back({&image, x, y, zoom});
        x += w + pad;
        rowHeight = std::max(rowHeight, h);
    }
    const int sheetHeight = y + rowHeight + pad;
    Canvas sheet(sheetWidth, sheetHeight);
    sheet.paintPixels([](int, int) { return rgb(40, 44, 52); });
    for (const Placed& p : placed) {
        const Canvas big = p.image->canvas.enlarged(p.zoom);
        checkerboard(sheet, p.x, p.y, big.width(), big.height());
        sheet.draw(big, p.x, p.y);
        drawLabel(sheet, p.image->asset->file, p.x, p.y + big.height() + 6, 2, rgb(236, 236, 236));
    }
    return sheet;
}

}  // namespace AssetGen
