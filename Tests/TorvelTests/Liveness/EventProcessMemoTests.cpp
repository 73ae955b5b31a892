/*
 * Sends hook events through a whole store whose process checks go to a counting signal function,
 * and checks that one event signals its process only once. The count must rise again with the next
 * event, so the remembered answer lasts no longer than the event it was made for.
 */
#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Liveness/ProcessScans.h"
#include "Support/TemporaryFolder.h"
#include "Torvel/Liveness/StoreLiveness.h"
#include "TorvelCore/Liveness/ProcessLiveness.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThreadPool>

#include <cerrno>
#include <map>
#include <optional>
#include <vector>

using namespace torvel;
using torvel::testing::AppStateTestStore;

// One hook event asks after its hook's process from many passes (the process watch, the Claude
// child and headless checks); the process is signalled once for the whole event, and afresh for
// the next one.
TEST(EventProcessMemo, aHookEventSignalsItsProcessOnce) {
    const torvel::testing::TemporaryFolder emptyProc{"skerrow-event-proc"};
    std::map<std::int32_t, int> signalled;
    // ESRCH means that there is no such process, so no real process is touched.
    const ProcessLiveness counting(ProcessReader(emptyProc.path()), [&signalled](std::int32_t pid) {
        ++signalled[pid];
        return ESRCH;
    });
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    store.livenessPieces().processes = &counting;
    // Gives one empty answer per search, so the scan finds nothing and does not look at the
    // machine's processes.
    store.livenessPieces().processScans->search = [](const std::vector<AgentProcessFinder::FolderSearch>& searches) {
        return std::vector<std::optional<std::int32_t>>(searches.size());
    };

    const JSON hook = {{"_source", "claude"}, {"_ppid", 424242}, {"cwd", "/work/app"}};
    store.handleEvent(AppStateTestStore::event("UserPromptSubmit", hook));
    ASSERT_TRUE(store.sessionMap().contains("s1"));
    EXPECT_EQ(signalled[424242], 1);
    store.handleEvent(AppStateTestStore::event("PreToolUse", {{"_source", "claude"}, {"_ppid", 424242}, {"cwd", "/work/app"},
                                                              {"tool_name", "Bash"}, {"tool_input", {{"command", "ls"}}}}));
    // The count runs on across events: one signal from the first and one from this.
    EXPECT_EQ(signalled[424242], 2);
    ASSERT_FALSE(store.claudeAgentListCards().claudeChildProcessFacts.links.live(777)) << "the Claude child checks ask the same processes";
    EXPECT_EQ(signalled[777], 1);

    // Queued calls can start background work, and finished work can queue more calls, so the loop
    // runs before and after the wait while the counter is still in place.
    QCoreApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    store.livenessPieces().processes = &ProcessLiveness::system();
}
