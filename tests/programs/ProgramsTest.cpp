// The two programs as processes: the server's console and arguments, the
// client's window under the test's X display.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "support/ChildProcess.h"
#include "support/PacedClients.h"
#include "support/ServerProcess.h"
#include "support/X11Windows.h"

using namespace std::chrono_literals;
using TestSupport::ChildProcess;

namespace {

// Runs the server, the client and run.sh as child processes and judges them from outside, by
// console text, exit status, windows and the CrashReport.txt in their folder. A typical case waits
// for a line or a window that shows the program is up, sends a signal or a close request, awaits
// the exit and then looks at what was left behind. The leak checks at the end support the rest: in
// an AddressSanitizer build a leak gives a child a nonzero exit status, which the tests that
// expect 0 then notice.
const char* const Banner = "\nBrindlemoor Server Version 1.3.2\n\n";

// Uses EXPECT and not ASSERT because a googletest ASSERT can only stand in a function that returns
// void. A failed step is therefore recorded and the console text still goes back to the caller,
// which prints it. The exit is awaited before returning, so the next server can take the same
// port.
std::string serverConsoleFor(const std::vector<std::string>& arguments) {
    ChildProcess server(BRINDLEMOOR_SERVER_PATH, arguments, TestSupport::makeTempDir());
    EXPECT_TRUE(server.waitForOutput("Maximum players: ", 10s));
    server.waitForOutput("\n\n", 1s);
    server.sendSignal(SIGTERM);
    EXPECT_EQ(server.waitForExit(10s), 0);
    return server.output();
}

// The sanitizer hooks a program defines itself: their defaults would win
// over the environment the tests give it. The runtime's own defaults are
// weak symbols; a program's are strong ones.
std::vector<std::string> compiledInSanitizerDefaults(const std::string& program) {
    static const std::set<std::string> hooks = {"__asan_default_options", "__lsan_default_options",
                                                "__lsan_default_suppressions"};
    // Standard error is joined to the listing so that nm's own complaint can be shown if it fails.
    // Trouble is returned as an entry in the list: an empty result has to mean that nm ran and
    // found no hook, or a program that could not be examined would pass.
    FILE* symbols = popen(("nm -D --defined-only '" + program + "' 2>&1").c_str(), "r");
    if (!symbols) {
        return {"nm could not be started"};
    }
    std::vector<std::string> found;
    std::string listing;
    char line[1024];
    while (std::fgets(line, sizeof line, symbols)) {
        listing += line;
        std::istringstream fields(line);
        std::string address, type, name;
        // A defined symbol is listed as address, type and name. "T" is a global symbol in the code
        // section, while a weak one is listed as "W" and is passed over.
        if (fields >> address >> type >> name && type == "T" && hooks.count(name)) {
            found.push_back(name);
        }
    }
    if (pclose(symbols) != 0) {
        found.push_back("nm failed: " + listing);
    }
    return found;
}

}  // namespace

TEST(ServerProgram, ArgumentsAndBanner) {
    // The first argument is the port, the second the player cap. A refused value does not stop the
    // server: it warns and falls back to port 9876 or to 12 players. Digits followed by other
    // characters count up to the first of these, so "23457x" gives 23457, and the cap is tried on
    // both sides of its upper limit, with 256 taken and 257 refused. The cases that fall back
    // share port 9876, so they must run one after another.
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {{"0"}, "Requested port is invalid.\nListening on port: 9876\nMaximum players: 12\n\n"},
        {{"abc"}, "Requested port is invalid.\nListening on port: 9876\nMaximum players: 12\n\n"},
        {{"70000"}, "Requested port is invalid.\nListening on port: 9876\nMaximum players: 12\n\n"},
        {{"99999999999999999999"}, "Requested port is invalid.\nListening on port: 9876\nMaximum players: 12\n\n"},
        {{"-5"}, "Requested port is invalid.\nListening on port: 9876\nMaximum players: 12\n\n"},
        {{"23456"}, "Listening on port: 23456\nMaximum players: 12\n\n"},
        {{"23457x"}, "Listening on port: 23457\nMaximum players: 12\n\n"},
        {{"23458", "0"}, "Requested player cap is invalid.\nListening on port: 23458\nMaximum players: 12\n\n"},
        {{"23459", "abc"}, "Requested player cap is invalid.\nListening on port: 23459\nMaximum players: 12\n\n"},
        {{"23460", "257"}, "Requested player cap is invalid.\nListening on port: 23460\nMaximum players: 12\n\n"},
        {{"23461", "-5"}, "Requested player cap is invalid.\nListening on port: 23461\nMaximum players: 12\n\n"},
        {{"23462", "4"}, "Listening on port: 23462\nMaximum players: 4\n\n"},
        {{"23463", "256"}, "Listening on port: 23463\nMaximum players: 256\n\n"},
    };
    for (const auto& c : cases) {
        const std::string console = serverConsoleFor(c.arguments);
        // A search backwards from position 0 can only match at the very start, so nothing may be
        // printed before the banner.
        EXPECT_EQ(console.rfind(Banner, 0), 0u) << console;
        EXPECT_NE(console.find(c.expected), std::string::npos) << c.arguments[0] << ":\n" << console;
    }
}

// A signal left to its default action would kill the process without an exit status of its own, so
// status 0 shows that the server caught it and left by its normal way. Both rounds use the same
// port, which works because the first server's exit is awaited before the second starts.
TEST(ServerProgram, InterruptEndsItCleanly) {
    for (int signal : {SIGINT, SIGTERM}) {
        const std::string dir = TestSupport::makeTempDir();
        ChildProcess server(BRINDLEMOOR_SERVER_PATH, {"23470"}, dir);
        ASSERT_TRUE(server.waitForOutput("Maximum players: 12", 10s));
        server.sendSignal(signal);
        EXPECT_EQ(server.waitForExit(10s), 0) << server.output();
        EXPECT_FALSE(TestSupport::fileExists(dir + "/CrashReport.txt"));
    }
}

// Its players are back on their connect screens at once, not after their
// time-out: those in the lobby and one that never said hello.
TEST(ServerProgram, AStopDisconnectsEveryPeerAtOnce) {
    for (int signal : {SIGTERM, SIGINT}) {
        const std::string dir = TestSupport::makeTempDir();
        TestSupport::ServerProcess server(dir);
        ASSERT_TRUE(server.isListening());
        TestSupport::PacedClients peers(server.port());
        ASSERT_NE(peers.join("Ann"), nullptr);
        ASSERT_NE(peers.join("Bob"), nullptr);
        // Connected but never sends a hello. It goes into the same list as Ann and Bob, so the
        // count below has to reach three.
        peers.clients.push_back(std::make_unique<TestSupport::RawClient>());
        TestSupport::RawClient& silent = *peers.clients.back();
        silent.connect(server.port());
        ASSERT_TRUE(peers.pump([&] { return silent.isConnected(); }, 5s));

        server.process().sendSignal(signal);
        const auto sent = std::chrono::steady_clock::now();
        EXPECT_TRUE(peers.pump([&] { return peers.disconnectedCount() == peers.clients.size(); }, 1s))
            << peers.disconnectedCount() << " of " << peers.clients.size() << " told, signal " << signal;
        EXPECT_LT(std::chrono::steady_clock::now() - sent, 1s);
        EXPECT_EQ(server.process().waitForExit(10s), 0) << server.process().output();
        EXPECT_FALSE(TestSupport::fileExists(dir + "/CrashReport.txt"));
    }
}

TEST(ClientProgram, OpensItsWindowAndACloseRequestEndsIt) {
    const std::string dir = TestSupport::makeRuntimeDir();
    ChildProcess client(BRINDLEMOOR_CLIENT_PATH, {}, dir, TestSupport::clientEnvironment());
    ASSERT_TRUE(TestSupport::waitForWindow(client.pid(), 20s)) << client.output();
    // The size is read while the window is still open, before the close request ends the client.
    EXPECT_EQ(TestSupport::windowSize(client.pid()), std::make_pair(700, 700));
    ASSERT_TRUE(TestSupport::requestWindowClose(client.pid()));
    EXPECT_EQ(client.waitForExit(20s), 0) << client.output();
    EXPECT_FALSE(TestSupport::fileExists(dir + "/CrashReport.txt")) << TestSupport::readFile(dir + "/CrashReport.txt");
}

// A machine with no sound device (here: a driver list naming no backend
// openal-soft has) gets a silent game and one warning, not a crash report.
TEST(ClientProgram, RunsSilentWithOneWarningWithoutASoundDevice) {
    const std::string dir = TestSupport::makeRuntimeDir();
    std::vector<std::string> environment = TestSupport::clientEnvironment();
    environment.push_back("ALSOFT_DRIVERS=nosuchdevice");
    ChildProcess client(BRINDLEMOOR_CLIENT_PATH, {}, dir, environment);
    ASSERT_TRUE(TestSupport::waitForWindow(client.pid(), 20s)) << client.output();
    // Long enough for many frames, each with its OpenAL check.
    EXPECT_EQ(client.waitForExit(1500ms), std::nullopt) << client.output();
    ASSERT_TRUE(TestSupport::requestWindowClose(client.pid()));
    EXPECT_EQ(client.waitForExit(20s), 0) << client.output();
    EXPECT_FALSE(TestSupport::fileExists(dir + "/CrashReport.txt")) << TestSupport::readFile(dir + "/CrashReport.txt");
    const std::string& output = client.output();
    const std::string warning = "Warning: no sound device could be opened; playing without sound.\n";
    // The second search starts one character after the first match, so it finds only a repeat. If
    // the warning is missing, at is npos and at + 1 wraps round to 0: that search then covers the
    // whole output, finds nothing either, and the check above is the one that fails.
    const size_t at = output.find(warning);
    EXPECT_NE(at, std::string::npos) << output;
    EXPECT_EQ(output.find(warning, at + 1), std::string::npos) << output;
}

// tools/run.sh (what play.sh ends in) says why a client could not start.
class RunScript : public ::testing::Test {
protected:
    // A folder with both programs, the sounds, and only what the case adds.
    RunScript() : dir_(TestSupport::makeTempDir()) {
        for (const char* program : {BRINDLEMOOR_CLIENT_PATH, BRINDLEMOOR_SERVER_PATH}) {
            // The link takes the last part of the path as its name, so "/build/bin/server" would
            // be linked as "server". The folder holds links and not copies, which matters to
            // fakeClient().
            const std::string name = std::string(program).substr(std::string(program).rfind('/') + 1);
            EXPECT_EQ(symlink(program, (dir_ + "/" + name).c_str()), 0);
        }
        EXPECT_EQ(symlink(BRINDLEMOOR_RUN_DIR "/sound", (dir_ + "/sound").c_str()), 0);
    }
    // The port is added to whatever the case passes in. The status is empty if the script has not
    // ended within 30 seconds, and an empty status equals no number, so the callers' comparisons
    // fail then too.
    std::pair<std::optional<int>, std::string> run(std::vector<std::string> environment, uint16_t port = 23481) {
        environment.push_back("BRINDLEMOOR_PORT=" + std::to_string(port));
        ChildProcess script(BRINDLEMOOR_TOOLS_DIR "/run.sh", {dir_}, dir_, environment);
        const std::optional<int> status = script.waitForExit(30s);
        return {status, script.output()};
    }
    // In place of the real client, one that only says it started: these
    // cases are about the server's start.
    void fakeClient() {
        const std::string path = dir_ + "/brindlemoor";
        // The link has to go first: opening it for writing would follow it and overwrite the real
        // client program.
        EXPECT_EQ(unlink(path.c_str()), 0);
        {
            // The inner block closes the file, so its text is written out before the script is
            // made executable and run. Linux also refuses to execute a file that is still open for
            // writing.
            std::ofstream script(path);
            script << "#!/bin/sh\necho 'The client started.'\n";
        }
        EXPECT_EQ(chmod(path.c_str(), 0755), 0);
    }
    std::string dir_;
};

TEST_F(RunScript, StartsTheClientOnceTheServerListens) {
    fakeClient();
    const uint16_t port = TestSupport::freeUdpPort();
    ASSERT_NE(port, 0);
    const auto [status, output] = run({}, port);
    EXPECT_EQ(status, 0) << output;
    const size_t listening = output.find("Listening on port: " + std::to_string(port) + "\n");
    ASSERT_NE(listening, std::string::npos) << output;
    // The search begins at the listening line, so a client that started only before the server was
    // ready is not found.
    EXPECT_NE(output.find("The client started.", listening), std::string::npos) << output;
}

TEST_F(RunScript, StartsNoClientWhenTheServerCannotTakeItsPort) {
    fakeClient();
    // Held as another program would hold it.
    const int holder = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(holder, 0);
    // The port stays zero, which lets the system pick a free one at bind; getsockname then tells
    // which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const uint16_t port = ntohs(address.sin_port);

    const auto [status, output] = run({}, port);
    // Closed only after the script has ended. Closing it earlier would free the port and the
    // server could start after all.
    close(holder);
    EXPECT_EQ(status, 1) << output;
    EXPECT_EQ(output.find("The client started."), std::string::npos) << output;
    EXPECT_NE(output.find("The server could not start on port " + std::to_string(port)), std::string::npos)
        << output;
    EXPECT_NE(output.find("CrashReport.txt:\n  An error occurred while trying to create server host.\n"),
              std::string::npos)
        << output;
}

TEST_F(RunScript, SaysThereIsNoDisplay) {
    const auto [status, output] = run({"DISPLAY="});
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("no display (DISPLAY is not set)"), std::string::npos) << output;
    // This is part of the server's banner, so its absence shows that the display is checked before
    // the server is started.
    EXPECT_EQ(output.find("Brindlemoor Server"), std::string::npos) << "no server without a client:\n" << output;
}

TEST_F(RunScript, ShowsTheCrashReportLineOfAFatalStart) {
    // An old record stays in the file but is not shown again.
    {
        std::ofstream old(dir_ + "/CrashReport.txt");
        old << "An old record\nError Value: 3\n";
    }
    // No img/ folder: the first image cannot be loaded.
    const auto [status, output] = run({});
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("The client ended with status 1."), std::string::npos) << output;
    EXPECT_NE(output.find("CrashReport.txt:\n  Error. Unable to load Spriteset texture img/"), std::string::npos)
        << output;
    // The old record ends in value 3 and the new one in 6, so this line can only come from the
    // start just made.
    EXPECT_NE(output.find("  Error Value: 6\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("An old record"), std::string::npos) << output;
    EXPECT_EQ(output.find("LeakSanitizer"), std::string::npos) << output;
}

// Leak checking stays on in the test programs and the processes they start,
// with suppressions that name libraries only.
TEST(LeakCheck, IsOnAndSuppressesByLibraryOnly) {
    const char* options = std::getenv("LSAN_OPTIONS");
    ASSERT_NE(options, nullptr);
    const std::string text(options);
    const size_t at = text.find("suppressions=");
    ASSERT_NE(at, std::string::npos) << text;
    // "suppressions=" has 13 characters, and the path runs from there to the next colon. In
    // "suppressions=/a/b.txt:x=1" the colon is at 21, which leaves 21 - 0 - 13 = 8 characters,
    // "/a/b.txt". With no colon the count is huge, and substr stops at the end of the text.
    const std::string file = text.substr(at + 13, text.find(':', at) - at - 13);
    std::istringstream lines(TestSupport::readFile(file));
    int rules = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Counted so that a file without a single rule fails below, where the loop alone would
        // have nothing to object to.
        ++rules;
        EXPECT_EQ(line.rfind("leak:", 0), 0u) << line;
        const bool library = line.find(".so") != std::string::npos;
        const bool systemProgram = line.rfind("leak:/usr/bin/", 0) == 0;
        EXPECT_TRUE(library || systemProgram) << "a library or a system program, not a function: " << line;
    }
    EXPECT_GT(rules, 0);
    const char* asan = std::getenv("ASAN_OPTIONS");
    // An unset ASAN_OPTIONS is fine and is treated like one that does not contain the text.
    EXPECT_EQ(asan ? std::string(asan).find("detect_leaks=0") : std::string::npos, std::string::npos);
    for (const std::string& entry : TestSupport::clientEnvironment()) {
        EXPECT_EQ(entry.find("detect_leaks=0"), std::string::npos) << entry;
    }
    // Nor does any program compile in defaults that would win over it.
    std::istringstream programs(TestSupport::readFile(BRINDLEMOOR_TEST_PROGRAMS));
    int checked = 0;
    for (std::string program; std::getline(programs, program);) {
        ++checked;
        EXPECT_EQ(compiledInSanitizerDefaults(program), std::vector<std::string>{}) << program;
    }
    // Guards against an empty or cut-off program list, over which the loop would pass without
    // checking much.
    EXPECT_GT(checked, 20);
#if defined(__SANITIZE_ADDRESS__)
    // And it finds a leak: a child that loses memory and exits normally.
    TestSupport::ChildProcess leaker([] {
        // The pointer itself is volatile, so the compiler has to carry out both stores and cannot
        // drop the allocation. Clearing it removes the last reference to the block, which is what
        // makes it a leak and not memory still in use.
        void* volatile lost = std::malloc(64);
        lost = nullptr;
        (void)lost;
        // The leak check runs as the process exits. The child asks for status 0, so a different
        // one comes from the sanitizer. The return after it is never reached and only gives the
        // lambda its int result.
        std::exit(0);
        return 0;
    });
    EXPECT_NE(leaker.waitForExit(60s), 0);
    EXPECT_NE(leaker.output().find("detected memory leaks"), std::string::npos) << leaker.output();
#endif
}

#if defined(__SANITIZE_ADDRESS__)
// The guard above names a program that compiles in sanitizer defaults,
// whatever they say: this one's keep the leak check on, and its leak is
// reported.
TEST(LeakCheck, TheGuardNamesAProgramThatCompilesInDefaultsOfItsOwn) {
    TestSupport::ChildProcess program(BRINDLEMOOR_OWN_SANITIZER_DEFAULTS, {}, TestSupport::makeTempDir());
    EXPECT_NE(program.waitForExit(60s), 0) << program.output();
    EXPECT_NE(program.output().find("detected memory leaks"), std::string::npos) << program.output();
    // Shows that the guard can find a hook at all; if it never did, the loop over the program list
    // would pass whatever the programs contained. The exact list also rules out an entry about nm
    // failing.
    EXPECT_EQ(compiledInSanitizerDefaults(BRINDLEMOOR_OWN_SANITIZER_DEFAULTS),
              std::vector<std::string>{"__asan_default_options"});
}
#endif
