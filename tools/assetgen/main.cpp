// brindlemoor-assets: draws every image and synthesizes every sound the game
// loads, into <output-dir>/img and <output-dir>/sound. The output depends on
// nothing but this program, so every run writes the same bytes.
//
//   brindlemoor-assets <output-dir> [--contact-sheet <file.png>]

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AssetTable.h"
#include "ContactSheet.h"
#include "Sounds.h"
#include "WavWriter.h"

using namespace AssetGen;

namespace {

// Clears the edge pixels that the game's frame cut reads into (see AssetSizes.h).
void applyFrameCut(Canvas& canvas, const ImageAsset& asset) {
    // Only sprites are cut into frames, so other images keep all their pixels. For a sprite 128
    // wide with 4 columns, cw is 32 and columns 31, 63, 95 and 127 are cleared. The bottom rows of
    // the cells are cleared only when the grid has more than one row.
    if (asset.use != TextureUse::Sprite) {
        return;
    }
    const int cw = canvas.width() / asset.columns, ch = canvas.height() / asset.rows;
    for (int c = 0; c < asset.columns; ++c) {
        canvas.clearColumn(c * cw + cw - 1);
    }
    if (asset.rows > 1) {
        for (int r = 0; r < asset.rows; ++r) {
            canvas.clearRow(r * ch + ch - 1);
        }
    }
}

// Runs job(i) for i in [0, count) on a few threads; each job owns its slot.
template <typename Job>
void parallelFor(size_t count, Job job) {
    // hardware_concurrency may return 0 when the count is unknown, so at least one worker is
    // started.
    const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            // The atomic increment hands each index to exactly one thread, and a slow job does not
            // hold up the others.
            for (size_t i = next++; i < count; i = next++) {
                job(i);
            }
        });
    }
    // The threads refer to next, count and job on this stack frame, so all must be joined before
    // returning. The joins also make the jobs' results visible to the caller.
    for (std::thread& t : threads) {
        t.join();
    }
}

int usage() {
    std::fprintf(stderr, "usage: brindlemoor-assets <output-dir> [--contact-sheet <file.png>]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        return usage();
    }
    std::string contactSheetPath;
    if (argc == 4) {
        if (std::strcmp(argv[2], "--contact-sheet") != 0) {
            return usage();
        }
        contactSheetPath = argv[3];
    }
    const std::filesystem::path out = argv[1];
    std::error_code error;
    std::filesystem::create_directories(out / "img", error);
    std::filesystem::create_directories(out / "sound", error);
    if (error) {
        std::fprintf(stderr, "brindlemoor-assets: cannot create %s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }

    const std::vector<ImageAsset>& images = imageAssets();
    const std::vector<SoundAsset>& sounds = soundAssets();
    // Both result vectors get their full size before the threads start, so no job makes them
    // reallocate and slots can be written without a lock.
    std::vector<PaintedImage> painted(images.size(), PaintedImage{nullptr, Canvas(1, 1)});
    std::vector<std::string> failures(images.size() + sounds.size());

    // Images and sounds share one index range, images first: with 10 images, index 12 is
    // sounds[2].
    parallelFor(images.size() + sounds.size(), [&](size_t i) {
        if (i < images.size()) {
            const ImageAsset& asset = images[i];
            Canvas canvas = asset.paint();
            // Checked before the frame cut, whose cell sizes come from whole-number division and
            // would drift off the grid otherwise. On failure the painted slot keeps its null
            // asset.
            if (canvas.width() % asset.columns != 0 || canvas.height() % asset.rows != 0) {
                failures[i] = asset.file + ": size does not divide by its grid";
                return;
            }
            applyFrameCut(canvas, asset);
            if (!canvas.writePng((out / "img" / asset.file).string())) {
                failures[i] = asset.file + ": cannot write";
            }
            // The canvas is moved only after the PNG is written, and the asset pointer relies on
            // the image table outliving painted.
            painted[i] = PaintedImage{&asset, std::move(canvas)};
            return;
        }
        const SoundAsset& sound = sounds[i - images.size()];
        if (!writeWav((out / "sound" / sound.file).string(), sound.render(), SampleRate)) {
            failures[i] = sound.file + ": cannot write";
        }
    });

    int status = 0;
    // Reported after the join in table order, so messages from different threads never mix and one
    // bad asset does not hide the rest.
    for (const std::string& f : failures) {
        if (!f.empty()) {
            std::fprintf(stderr, "brindlemoor-assets: %s\n", f.c_str());
            status = 1;
        }
    }
    // The sheet is drawn only when every asset succeeded, so contactSheet never receives a slot
    // with a null asset.
    if (status == 0 && !contactSheetPath.empty() && !contactSheet(painted).writePng(contactSheetPath)) {
        std::fprintf(stderr, "brindlemoor-assets: cannot write %s\n", contactSheetPath.c_str());
        status = 1;
    }
    return status;
}
