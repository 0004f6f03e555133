// The dedicated server: headless, takes an optional port and player cap.

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CoglingGame.h"

namespace {

constexpr long DefaultPort = 9876;
constexpr long DefaultPlayerCap = 12;
constexpr long MaxPort = 65535;
// Player ids travel in one byte.
constexpr long MaxPlayerCap = 256;
// How long a stopping server waits for its players to acknowledge that it
// is going; one who does not answer learns it by his own time-out.
constexpr uint32_t StopWaitMs = 500;

// Reads a leading decimal number like atoi, but saturating instead of
// overflowing; whatever is out of range is refused by the caller.
long leadingNumber(const char* text) {
    return std::strtol(text, nullptr, 10);
}

long argumentOr(int argc, char** argv, int index, long fallback, long max, const char* invalidMessage) {
    if (argc <= index) {
        return fallback;
    }
    const long value = leadingNumber(argv[index]);
    if (value < 1 || value > max) {
        std::fputs(invalidMessage, stdout);
        return fallback;
    }
    return value;
}

void onTerminate(int) {
    Kestrum::Game::quit();
}

}  // namespace

int main(int argc, char** argv) {
    // Piped console lines appear at once.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("\nBrindlemoor Server Version %d.%d.%d\n\n", 1, 3, 2);

    const long port = argumentOr(argc, argv, 1, DefaultPort, MaxPort, "Requested port is invalid.\n");
    const long playerCap =
        argumentOr(argc, argv, 2, DefaultPlayerCap, MaxPlayerCap, "Requested player cap is invalid.\n");

    CoglingGame::CoglingGame game(static_cast<int32_t>(port), static_cast<int32_t>(playerCap));
    std::signal(SIGINT, onTerminate);
    std::signal(SIGTERM, onTerminate);
    std::printf("Listening on port: %ld\nMaximum players: %ld\n\n", port, playerCap);
    game.run();
    game.disconnectPeers(StopWaitMs);
    return 0;
}
