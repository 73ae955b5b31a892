#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/ProcessEnd.h"
#include "TorvelCore/Codex/CodexTerminalRule.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace torvel;
using torvel::testing::AppStateTestStore;

namespace {

// A shell standing for an agent's process; killed with its whole group and reaped when it goes.
class Shell {
public:
    explicit Shell(const std::string& script) {
        posix_spawnattr_t attributes;
        ::posix_spawnattr_init(&attributes);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        ::posix_spawnattr_setpgroup(&attributes, 0);
        std::string shell = "/bin/sh", flag = "-c", text = script;
        char* argv[] = {shell.data(), flag.data(), text.data(), nullptr};
        if (::posix_spawn(&pid, "/bin/sh", nullptr, &attributes, argv, environ) != 0) pid = -1;
        ::posix_spawnattr_destroy(&attributes);
    }
    ~Shell() {
        if (pid <= 0) return;
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Whether the shell has started a child yet.
    bool hasChild() const {
        std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
        std::string first;
        return static_cast<bool>(children >> first);
    }

    pid_t pid = -1;
};

} // namespace

TEST(BackgroundShells, aTaskIsMarkedDeadOnlyWhenNoProcessIsLeftUnderTheAgent) {
    // `; true` keeps the shell from replacing itself with the sleeper, so the sleeper is its child.
    const Shell withShell("sleep 600; true");
    const Shell alone("exec sleep 600");
    ASSERT_GT(withShell.pid, 0);
    ASSERT_GT(alone.pid, 0);
    ASSERT_TRUE(torvel::testing::runEventLoopUntil([&] { return withShell.hasChild(); }, 10));

    struct Case {
        const char* name;
        pid_t agent;
        double startedSecondsAgo;
        bool remote;
        bool kept;
    } cases[] = {
        {"nothing left under the agent, 10 s on", alone.pid, 10, false, false},
        {"nothing left, but only 9 s on", alone.pid, 9, false, true},
        {"a shell still runs under the agent", withShell.pid, 60, false, true},
        {"a remote card's agent is not on this machine", alone.pid, 60, true, true},
        {"no agent process known", 0, 60, false, true},
    };
    for (const Case& test : cases) {
        AppStateTestStore fixture;
        SessionSnapshot& card = fixture.addCard("s1");
        card.source = "claude";
        if (test.agent > 0) card.cliPid = test.agent;
        if (test.remote) card.remoteHostId = "host";
        card.backgroundTasks.emplace_back("toolu_1", "npm run dev", addingSeconds(fixture.now, -test.startedSecondsAgo),
                                          false, false, false);
        fixture.store->runLivenessPasses();
        EXPECT_EQ(fixture.store->sessionMap().at("s1").backgroundTasks.size(), test.kept ? 1u : 0u) << test.name;
    }
}

TEST(NativeAppSweep, aDesktopAppCardGoesOnlyWhenItsAppIsKnownToHaveQuit) {
    const std::string app(CodexTerminalRule::codexAppBundleId);
    struct Case {
        const char* name;
        RunningApplications running;
        bool remote;
        bool kept;
    } cases[] = {
        {"the app is known to have quit", RunningApplications::known({"org.other"}), false, false},
        {"the app runs", RunningApplications::known({app}), false, true},
        {"which apps run is not known here", RunningApplications::unavailable(), false, true},
        {"a remote card's app is on another machine", RunningApplications::known({}), true, true},
    };
    for (const Case& test : cases) {
        AppStateTestStore fixture;
        SessionSnapshot& card = fixture.addCard("s1");
        card.source = "codex";
        card.termBundleId = app;
        if (test.remote) card.remoteHostId = "host";
        ASSERT_TRUE(card.isNativeAppMode());
        fixture.store->storeLiveness->runningApplications = [&] { return test.running; };
        fixture.store->runLivenessPasses();
        EXPECT_EQ(fixture.store->sessionMap().contains("s1"), test.kept) << test.name;
    }
}
