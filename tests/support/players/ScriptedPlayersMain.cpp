// brindlemoor-players: scripted players against a running server, for load
// runs by hand (the load tests run short ones).
//   brindlemoor-players [port] [players] [seconds] [seed] [server address]

#include <cstdio>
#include <cstdlib>
#include <string>

#include <enet/enet.h>

#include "support/ScriptedPlayer.h"

int main(int argc, char** argv) {
    TestSupport::SwarmOptions options;
    if (argc > 1) {
        options.port = static_cast<uint16_t>(std::atoi(argv[1]));
    }
    if (argc > 2) {
        options.players = std::atoi(argv[2]);
    }
    if (argc > 3) {
        options.duration = std::chrono::milliseconds(static_cast<long long>(std::atof(argv[3]) * 1000.0));
    }
    if (argc > 4) {
        options.seed = static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10));
    }
    if (argc > 5) {
        options.server = argv[5];
    }
    if (options.port == 0 || options.players < 1) {
        std::fprintf(stderr, "usage: %s [port] [players] [seconds] [seed] [server address]\n", argv[0]);
        return 2;
    }
    if (enet_initialize() != 0) {
        std::fprintf(stderr, "ENet did not start\n");
        return 1;
    }
    const auto reports = TestSupport::runScriptedPlayers(options);
    enet_deinitialize();
    std::fputs(TestSupport::formatReports(reports).c_str(), stdout);
    for (const auto& report : reports) {
        if (!report.connected || report.disconnects > 0) {
            return 1;
        }
    }
    return 0;
}
