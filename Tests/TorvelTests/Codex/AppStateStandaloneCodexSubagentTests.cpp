/*
 * Puts the withdrawal of a subagent's own card through a table of cases, each on a fresh store
 * with a parent card p-1 and a Codex card c-1 whose rollout names p-1 as its parent thread. A case
 * changes the store or the event in one respect, the withdrawal is then called for p-1, and the
 * test looks at whether c-1 is still there. The parent card has to stay in every case.
 */
#include "Torvel/Codex/CodexSubagents.h"
#include "Torvel/Store/Asks/CarriedAsks.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace torvel {
namespace {

using torvel::testing::AppStateTestStore;

// A helper thread's rollout whose first line names the thread that spawned it.
std::string helperRollout(const torvel::testing::TemporaryFolder& folder, const std::string& name,
                          const std::string& parentThread) {
    const std::string path = folder.file(name);
    // The stream is a temporary, so the line is flushed and the file closed when this statement
    // ends, before a caller hands the path to the store.
    std::ofstream(path) << R"({"type":"session_meta","payload":{"source":{"subagent":{"thread_spawn":{"parent_thread_id":")"
                        << parentThread << R"("},"agent_role":"explorer"}},"thread_source":"spawned"}})" << "\n";
    return path;
}

TEST(AppStateStandaloneCodexSubagent, aSubagentsOwnCardGoesOnlyWhenItsRecordedParentIsThisCard) {
    torvel::testing::TemporaryFolder folder("codex-subagent");
    const struct {
        const char* name;
        std::function<void(AppStateTestStore&, JSON&)> arrange;
        bool withdrawn;
    } cases[] = {
        {"a helper of this parent", [](AppStateTestStore&, JSON&) {}, true},
        {"a helper of another card",
         [&](AppStateTestStore& t, JSON&) {
             // The other parent has a card too, so c-1 stays because its rollout names p-2 and not
             // because p-2 is unknown to the store.
             t.addCard("p-2").source = "codex";
             t.store->sessions().at("c-1").transcriptPath = helperRollout(folder, "other.jsonl", "p-2");
         },
         false},
        {"the rollout of the event when the card has none",
         [&](AppStateTestStore& t, JSON& event) {
             // With no path on the card, the parent can only be learned from the rollout the event
             // names.
             t.store->sessions().at("c-1").transcriptPath.reset();
             event["transcript_path"] = helperRollout(folder, "event.jsonl", "p-1");
         },
         true},
        {"no subagent facts",
         [&](AppStateTestStore& t, JSON&) {
             // Nothing writes this file, so no parent can be read from it and the card has to
             // stay.
             t.store->sessions().at("c-1").transcriptPath = folder.file("missing.jsonl");
         },
         false},
        {"an open desktop-app ask", [](AppStateTestStore& t, JSON&) { t.store->carriedAsks().codexAppAsks["c-1"] = {CodexAppAsk{"call-1", CodexAppAsk::Channel::question, std::nullopt}}; },
         false},
        {"the agent is the parent itself", [](AppStateTestStore&, JSON& event) { event["agent_id"] = "p-1"; }, false},
        {"no agent", [](AppStateTestStore&, JSON& event) { event.erase("agent_id"); }, false},
        {"a Claude Code event", [](AppStateTestStore&, JSON& event) { event["_source"] = "claude"; }, false},
    };
    for (const auto& c : cases) {
        AppStateTestStore fixture;
        fixture.addCard("p-1").source = "codex";
        SessionSnapshot& child = fixture.addCard("c-1");
        child.source = "codex";
        // The folder is shared by all cases, but opening the file for writing empties it, so each
        // case starts from the same single line.
        child.transcriptPath = helperRollout(folder, "child.jsonl", "p-1");
        JSON fields = {{"session_id", "p-1"}, {"agent_id", "c-1"}, {"_source", "codex"}};
        // Runs after the defaults and before the event is built, as a case may overwrite either
        // the cards or the fields.
        c.arrange(fixture, fields);
        fixture.store->codexSubagents().withdrawStandaloneCodexSubagentCard(AppStateTestStore::event("PreToolUse", fields), "p-1");
        EXPECT_EQ(fixture.store->sessionMap().contains("c-1"), !c.withdrawn) << c.name;
        EXPECT_TRUE(fixture.store->sessionMap().contains("p-1")) << c.name;
    }
}

} // namespace
} // namespace torvel
