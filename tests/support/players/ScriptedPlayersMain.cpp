// brindlemoor-players: scripted players against a running server, for load
// runs by hand (the load tests run short ones).
//   brindlemoor-players [--reckless] [--matches N] [port] [players] [seconds] [seed] [server address]
// --reckless: the players walk off the deck, so matches end by the game's own
// rules in bounded time; --matches N: stop once all are back in the lobby
// after N matches (the seconds stay the limit; fewer matches by then exit 1).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <enet/enet.h>

#include "support/ScriptedPlayer.h"

int main(int argc, char** argv) {
    TestSupport::SwarmOptions options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--reckless") {
            options.style = TestSupport::PlayStyle::Reckless;
        } else if (argument == "--matches" && i + 1 < argc) {
            options.matches = std::atoi(argv[++i]);
        } else {
            positional.push_back(argument);
        }
    }
    const size_t count = positional.size();
    if (count > 0) {
        options.port = static_cast<uint16_t>(std::atoi(positional[0].c_str()));
    }
    if (count > 1) {
        options.players = std::atoi(positional[1].c_str());
    }
    if (count > 2) {
        options.duration = std::chrono::milliseconds(static_cast<long long>(std::atof(positional[2].c_str()) * 1000.0));
    }
    if (count > 3) {
        options.seed = static_cast<uint32_t>(std::strtoul(positional[3].c_str(), nullptr, 10));
    }
    if (count > 4) {
        options.server = positional[4];
    }
    if (options.port == 0 || options.players < 1 || count > 5) {
        std::fprintf(stderr,
                     "usage: %s [--reckless] [--matches N] [port] [players] [seconds] [seed] [server address]\n",
                     argv[0]);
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
        if (!report.connected || report.disconnects > 0 ||
            static_cast<int>(report.matches.size()) < options.matches) {
            return 1;
        }
    }
    return 0;
}
