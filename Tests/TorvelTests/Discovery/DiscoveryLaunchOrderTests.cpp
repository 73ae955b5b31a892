// At launch two searches find a restored card's running agent: the liveness folder scan that the
// restore asks for, and the launch's discovery scan. Either may land first on a busy machine; the
// sessions file must hold the card with its process whichever does.
#include "Torvel/Discovery/Discovery.h"
#include "Torvel/Liveness/ProcessScans.h"
#include "Torvel/Liveness/StoreLiveness.h"
#include "Torvel/Persistence/SessionPersistence.h"
#include "Torvel/Process/ProcessQueries.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "TorvelTests/Store/OwnedStore.h"

#include "Support/AgentLookalike.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace torvel {
namespace {

using testing::AgentLookalike;
using testing::runEventLoopUntil;

// The identity of a process that has ended: its pid and the start time it had.
ProcessIdentity endedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    siginfo_t info{};
    // Left unreaped until its start time is read.
    ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    const std::optional<TimePoint> started = getProcessStartTime(pid);
    ::waitpid(pid, nullptr, 0);
    return ProcessIdentity{pid, started};
}

enum class FirstToLand { folderScan, launchScan };

class DiscoveryLaunchOrder : public ::testing::TestWithParam<FirstToLand> {
protected:
    void TearDown() override {
        release();
        if (store) store->stopSessionDiscovery();
    }

    // The card the last run saved: its agent's process has ended since.
    void saveCardOfAnEndedRun() {
        SessionSnapshot card(WallClock::now(), TorvelClock::system());
        card.source = "claude";
        card.cwd = cwd;
        card.providerSessionId = sessionId;
        card.lastUserPrompt = "tidy the parser";
        card.transcriptPath = transcript;
        const ProcessIdentity ended = endedProcess();
        card.cliPid = ended.pid;
        card.cliStartTime = ended.startTime;
        ASSERT_TRUE(SessionPersistence::save({{sessionId, card}}, {}).succeeded());
    }

    // The launch's find of the running agent, as the Claude Code finder makes it.
    DiscoveredSession launchScanFind(pid_t pid) const {
        DiscoveredSession found;
        found.sessionId = sessionId;
        found.cwd = cwd;
        found.pid = pid;
        found.modifiedAt = WallClock::now();
        found.source = "claude";
        found.transcriptPath = transcript;
        return found;
    }

    // The folder scan searches the real process table, but only once the test lets it.
    void holdBackTheFolderScan() {
        ProcessScans& scans = *store->livenessPieces().processScans;
        scans.search = [search = scans.search, gate = gate](const std::vector<AgentProcessFinder::FolderSearch>& searches) {
            gate.wait();
            return search(searches);
        };
    }
    void release() {
        if (!released) opened.set_value();
        released = true;
    }

    std::optional<JSON> savedCard() const {
        std::ifstream in(SessionPersistence::filePath());
        const JSON document = JSON::parse(in, nullptr, false);
        if (!document.is_array()) return std::nullopt;
        for (const JSON& card : document) {
            if (card.value("sessionId", "") == sessionId) return card;
        }
        return std::nullopt;
    }

    bool cardHolds(pid_t pid) const {
        const auto card = store->sessionMap().find(sessionId);
        return card != store->sessionMap().end() && card->second.cliPid == pid;
    }

    testing::HookServerTestEnvironment environment;
    std::string cwd = environment.file("project");
    std::string sessionId = "5d1e0c3b-8a4f-4c2e-b7d9-3f6a1e2c9b70";
    std::string transcript = environment.file("home") + "/.claude/projects/" + sessionId + ".jsonl";
    std::promise<void> opened;
    std::shared_future<void> gate = opened.get_future().share();
    bool released = false;
    testing::OwnedStore store;
};

TEST_P(DiscoveryLaunchOrder, aRestoredCardsRunningAgentIsSavedWithItsProcess) {
    std::filesystem::create_directories(cwd);
    saveCardOfAnEndedRun();
    // Claude Code as it is installed, running in the card's folder.
    const AgentLookalike claude(environment.file("home") + "/.local/share/claude/versions/2.1.0", cwd);
    ASSERT_GT(claude.pid, 0);
    ASSERT_TRUE(runEventLoopUntil([&] { return getProcessStartTime(claude.pid).has_value(); }, 10));

    store = testing::makeStore();
    holdBackTheFolderScan();
    store->startSessionDiscovery();
    ASSERT_TRUE(store->sessionMap().contains(sessionId)) << "the saved card is back";
    ASSERT_FALSE(store->sessionMap().at(sessionId).cliPid) << "its saved process has ended";

    if (GetParam() == FirstToLand::folderScan) {
        release();
        ASSERT_TRUE(runEventLoopUntil([&] { return cardHolds(claude.pid); }, 20)) << "the folder scan finds the agent";
        store->discovery().integrateDiscovered({launchScanFind(claude.pid)});
    } else {
        store->discovery().integrateDiscovered({launchScanFind(claude.pid)});
        ASSERT_TRUE(cardHolds(claude.pid)) << "the launch scan's find gives the card its agent";
        release();
    }

    const std::string started = ISO8601::format(*getProcessStartTime(claude.pid));
    EXPECT_TRUE(runEventLoopUntil(
        [&] {
            const std::optional<JSON> card = savedCard();
            return card && card->value("cliPid", 0) == claude.pid && card->value("cliStartTime", "") == started &&
                   card->value("cwd", "") == cwd;
        },
        20))
        << "saved: " << savedCard().value_or(JSON()).dump();
    EXPECT_TRUE(cardHolds(claude.pid));
}

INSTANTIATE_TEST_SUITE_P(WhicheverScanLandsFirst, DiscoveryLaunchOrder,
                         ::testing::Values(FirstToLand::folderScan, FirstToLand::launchScan),
                         [](const ::testing::TestParamInfo<FirstToLand>& info) {
                             return info.param == FirstToLand::folderScan ? "folderScanFirst" : "launchScanFirst";
                         });

} // namespace
} // namespace torvel
