/*
 * Checks how the work of a Claude process started by another Claude session is shown on the
 * parent's card instead of on one of its own. A fake process table supplies parent ids, start
 * times, arguments and environments, from which the store links a child to its parent. Events,
 * permission requests, background jobs, restored cards and discovered sessions are then sent
 * through the store. They must fold when exactly one parent card fits, and otherwise stay on their
 * own card, sometimes marked as an orphan. Tests that alter the table install it again with
 * useTable() before asking.
 */
#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "TorvelTests/Claude/ClaudeChildProcessFactsTable.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/TemporaryFolder.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

#include <gtest/gtest.h>

using namespace torvel;
using ClaudeChildLink::ProcessGeneration;
using torvel::testing::AppStateTestStore;
using torvel::testing::ClaudeChildProcessTable;
using Environment = std::map<std::string, std::string>;
using Arguments = std::vector<std::string>;

namespace {

// Times are offsets in seconds from one fixed instant, so at(0) and at(2) are the starts of
// processes 100 and 300 and a gap can be read off the numbers.
TimePoint at(double seconds) { return timePointFromSecondsSince1970(1'700'000'000 + seconds); }

// The environment a child carries: it names the parent's session and process. The defaults fit
// process 100, which runs "parent" in the fixture.
Environment stamp(const std::string& pid = "100", const std::string& session = "parent") {
    return {{"CLAUDE_CODE_CHILD_SESSION", "1"}, {"CLAUDE_CODE_SESSION_ID", session}, {"CLAUDE_PID", pid}};
}

// Holds the process table beside the store. A process is identified by id and start time together,
// so cards and table entries have to agree on both before anything folds.
class AppStateClaudeChildFoldTest : public ::testing::Test {
public:
    void SetUp() override {
        store.claudeAgentListCards().claudeSourceIsEnabled = [] { return true; };
        // claude (100) runs the session "parent"; its `claude -p` child (300) runs "child".
        table.processes[100] = {1, at(0), Arguments{"claude"}, Environment{}};
        // The first field is the parent's process id. Here it is 100, and the stamp names the same
        // process, so both sources point to one parent.
        table.processes[300] = {100, at(2), Arguments{"claude", "-p", "hi"}, stamp()};
        useTable();
    }
    void useTable() { store.claudeAgentListCards().claudeChildProcessFacts = torvel::testing::claudeChildProcessFacts(table); }

    // A start time is set only along with a process id. The default at(0) fits process 100, so a
    // card for process 300 has to pass at(2) or it will not match the table.
    SessionSnapshot& claudeCard(const std::string& key, std::optional<std::int32_t> pid, TimePoint start = at(0)) {
        SessionSnapshot& card = fixture.addCard(key);
        card.source = "claude";
        card.cliPid = pid;
        if (pid) card.cliStartTime = start;
        return card;
    }
    // Forces the session "child" but fills in process 300 only when the caller gave no "_ppid",
    // which lets a test send some other process value.
    static HookEvent childEvent(const std::string& name, JSON fields = JSON::object()) {
        fields["session_id"] = "child";
        if (!fields.contains("_ppid")) fields["_ppid"] = 300;
        return AppStateTestStore::event(name, std::move(fields));
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& [key, card] : store.sessionMap()) out.push_back(key);
        return out;
    }

    ClaudeChildProcessTable table;
    AppStateTestStore fixture;
    // Bound to the fixture above, so it has to stay declared after it.
    AppState& store = fixture.appState();
};

} // namespace

TEST_F(AppStateClaudeChildFoldTest, theFoldedEventNamesTheParentAndCarriesTheChildsOwnPayload) {
    const HookEvent incoming = childEvent("PreToolUse", {{"transcript_path", "/t/child.jsonl"},
                                                         {"_hook_ppid", 299},
                                                         {"agent_type", ""},
                                                         {"tool_name", "Bash"}});
    // The arguments after the event are the parent's session, the child's session and the label to
    // use when the event has no agent type of its own.
    const std::optional<HookEvent> folded = ClaudeChildTasks::foldedChildEvent(incoming, "parent", "child", "claude -p");
    ASSERT_TRUE(folded);
    const JSON& raw = folded->rawJSON;
    EXPECT_EQ(folded->sessionId, "parent");
    EXPECT_EQ(raw.at("agent_id"), "child");
    EXPECT_EQ(raw.at("agent_type"), "claude -p") << "an empty agent type is replaced";
    EXPECT_EQ(raw.at("tool_name"), "Bash");
    EXPECT_TRUE(StatusDriverRouting::isFoldedChild(*folded));
    EXPECT_EQ(raw.at("_folded_child_session"), "child");
    // The whole incoming payload is kept inside the folded one, including the keys removed below,
    // so the child's event can still be recovered.
    EXPECT_EQ(raw.at("_folded_child_original"), incoming.rawJSON);
    // These keys describe the child's own transcript, processes and session. Left in place, they
    // would be read as facts about the parent whose id the event now carries.
    for (const char* gone : {"transcript_path", "_ppid", "_hook_ppid", "sessionId"}) {
        EXPECT_FALSE(raw.contains(gone)) << gone;
    }
    const std::optional<HookEvent> own =
        ClaudeChildTasks::foldedChildEvent(childEvent("Stop", {{"agent_id", "sub-7"}}), "parent", "child", "claude -p");
    EXPECT_EQ(own->rawJSON.at("agent_id"), "sub-7") << "a subagent of the child keeps its own id";
}

TEST_F(AppStateClaudeChildFoldTest, onlyTheHooksWholeProcessIdsFromTwoUpNameAChild) {
    // A double passes when it is whole, so 4242.0 gives 4242 and 4242.5 gives nothing.
    // 3,000,000,000 is whole but beyond the 32-bit limit of 2,147,483,647, and must be refused
    // rather than wrapped round. Text is refused even when it spells a number.
    const struct {
        JSON ppid;
        std::optional<std::int32_t> pid;
    } cases[] = {{4242, 4242}, {4242.0, 4242}, {4242.5, std::nullopt}, {1, std::nullopt}, {0, std::nullopt},
                 {-5, std::nullopt}, {3'000'000'000LL, std::nullopt}, {"4242", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClaudeChildTasks::claudeChildHookPid(childEvent("Stop", {{"_ppid", c.ppid}})), c.pid) << c.ppid.dump();
    }
}

TEST_F(AppStateClaudeChildFoldTest, theParentCardIsTheOneCardOfTheParentsSessionAndProcess) {
    const ProcessGeneration parent{100, at(0)};
    // Each row changes a plain parent card of process 100, started at(0) under "/p", and names the
    // card expected to be found. The two start rows set the limit: 0.999 s apart is the same
    // process, a full second is another.
    const struct {
        const char* name;
        std::function<void(AppStateClaudeChildFoldTest&)> arrange;
        std::optional<std::string> found;
    } cases[] = {
        {"the hook card", [](auto&) {}, "parent"},
        {"a start 0.999 s off", [](auto& t) { t.store.sessions().at("parent").cliStartTime = at(0.999); }, "parent"},
        {"a start 1 s off", [](auto& t) { t.store.sessions().at("parent").cliStartTime = at(1); }, std::nullopt},
        {"another process", [](auto& t) { t.store.sessions().at("parent").cliPid = 101; }, std::nullopt},
        {"a sealed card", [](auto& t) { t.store.sessions().at("parent").exitSealed = true; }, std::nullopt},
        {"another profile", [](auto& t) { t.store.sessions().at("parent").claudeStore = "/q"; }, std::nullopt},
        {"a twin list-only card of the parent",
         [](auto& t) {
             // This card's identity gives the same session, process and start as the hook card.
             // Two cards now fit, and the answer is none rather than a pick.
             SessionSnapshot& twin = t.claudeCard("token", std::nullopt);
             twin.claudeAgentListOnly = true;
             twin.claudeAgentListIdentity = ClaudeAgentList::Identity{"/p", "parent", std::nullopt, 100, at(0)};
         },
         std::nullopt},
        {"a list-only card of another pid",
         [](auto& t) {
             // Same session, but process 555 instead of 100, so this card is no candidate and the
             // hook card remains the only one.
             SessionSnapshot& other = t.claudeCard("token", std::nullopt);
             other.claudeAgentListOnly = true;
             other.claudeAgentListIdentity = ClaudeAgentList::Identity{"/p", "parent", std::nullopt, 555, at(0)};
         },
         "parent"},
    };
    for (const auto& c : cases) {
        // Clears the cards a former row added; a leftover "token" twin would make the next parent
        // doubtful.
        store.setSessions({});
        SessionSnapshot& card = claudeCard("parent", 100);
        card.claudeStore = "/p";
        c.arrange(*this);
        EXPECT_EQ(store.claudeChildTasks().claudeChildParentCard("parent", parent, std::string("/p"), nullptr), c.found) << c.name;
    }
    // The census set narrows list-only cards to the sessions the read listed.
    store.setSessions({});
    SessionSnapshot& listed = claudeCard("token", std::nullopt);
    listed.claudeAgentListOnly = true;
    listed.claudeAgentListIdentity = ClaudeAgentList::Identity{"/p", "parent", std::nullopt, 100, at(0)};
    // The set names only "other", so the list-only card of "parent" is passed over. A null pointer
    // means no narrowing, and the same card is then found.
    const std::set<std::string> census{"other"};
    EXPECT_EQ(store.claudeChildTasks().claudeChildParentCard("parent", parent, std::nullopt, &census), std::nullopt);
    EXPECT_EQ(store.claudeChildTasks().claudeChildParentCard("parent", parent, std::nullopt, nullptr), "token");
}

TEST_F(AppStateClaudeChildFoldTest, aPrintChildsLinkIsAskedOncePerIncarnation) {
    using Verdict = ClaudePrintChildVerdict;
    // The link holds the parent's session, then the parent process, then the child process, each
    // with its start time.
    const Verdict linked{Verdict::Linked{{"parent", {100, at(0)}, {300, at(2)}}}};
    EXPECT_EQ(store.claudeChildTasks().claudePrintChildLink(300, nullptr, std::nullopt), linked);
    // Counts how often process arguments were read. The second ask must give the same link without
    // raising it.
    const int reads = *table.argumentReads;
    EXPECT_EQ(store.claudeChildTasks().claudePrintChildLink(300, nullptr, std::nullopt), linked);
    EXPECT_EQ(*table.argumentReads, reads) << "the memo answers";

    table.processes.erase(100);   // the parent exits
    useTable();
    // The memo still knows which session the child came from, but process 100 is gone, so the
    // verdict turns from linked to orphan of "parent".
    EXPECT_EQ(store.claudeChildTasks().claudePrintChildLink(300, nullptr, std::nullopt), Verdict{Verdict::Orphan{"parent"}});

    // The start moves from at(2) to at(50), so the memo describes an earlier process under the
    // same id. The new one has neither -p nor a stamp, and the old link must not be given for it.
    table.processes[300] = {1, at(50), Arguments{"claude"}, Environment{}};   // the pid is reused
    useTable();
    EXPECT_EQ(store.claudeChildTasks().claudePrintChildLink(300, nullptr, std::nullopt), Verdict{});
    table.processes.erase(300);
    useTable();
    EXPECT_EQ(store.claudeChildTasks().claudePrintChildLink(300, nullptr, std::nullopt), Verdict{});
    EXPECT_FALSE(store.claudeChildTasks().folds.claudePrintChildLinks.contains(300)) << "a gone process leaves no memo";
}

TEST_F(AppStateClaudeChildFoldTest, aPrintChildsEventsRunAsAChildTaskOfItsParentsCard) {
    claudeCard("parent", 100);
    store.handleEvent(childEvent("SessionStart"));
    EXPECT_EQ(keys(), std::vector<std::string>{"parent"}) << "no card for the child";
    const SessionSnapshot& running = store.sessionMap().at("parent");
    // The child appears as a subagent under its own session id. Its entry in
    // childTaskEpisodeChildren marks it as running, and that is what the Stop events below are
    // checked against.
    ASSERT_TRUE(running.subagents.contains("child"));
    EXPECT_EQ(running.subagents.at("child").agentType, "claude -p");
    EXPECT_TRUE(running.childTaskEpisodeChildren.contains("child"));

    // A Stop of a subagent inside the child leaves the child task running.
    store.handleEvent(childEvent("Stop", {{"agent_id", "inner"}}));
    EXPECT_TRUE(store.sessionMap().at("parent").childTaskEpisodeChildren.contains("child"));
    // Without an agent id the event is the child's own, so this Stop ends the child task, where
    // the one for "inner" did not.
    store.handleEvent(childEvent("Stop"));
    EXPECT_EQ(keys(), std::vector<std::string>{"parent"});
    EXPECT_FALSE(store.sessionMap().at("parent").childTaskEpisodeChildren.contains("child"));
}

TEST_F(AppStateClaudeChildFoldTest, aChildWithoutOneParentCardIsAHiddenOrphanOfItsParentSession) {
    claudeCard("parent", 100);
    // The twin has the same session and process as the parent card, so two cards fit and the child
    // cannot be folded onto either.
    claudeCard("twin", 100).providerSessionId = "parent";
    store.handleEvent(childEvent("SessionStart"));
    EXPECT_EQ(store.claudeChildTasks().claudeOrphanChildTasks(), (std::map<std::string, std::string>{{"child", "parent"}}));
    ASSERT_TRUE(store.sessionMap().contains("child")) << "its events go to its own card";
    // The child keeps its card so that its events are not lost, but the orphan mark puts that card
    // among the hidden ones.
    EXPECT_EQ(store.claudeChildTasks().orphanChildTaskIds(), std::set<std::string>{"child"});
    EXPECT_TRUE(store.cardIdSets().hiddenSessionIds().contains("child"));

    // Once the parent is plain again, the orphan's next event folds onto it.
    store.removeSession("twin", StatusRemovalReason::cardWithdrawn);
    store.handleEvent(childEvent("UserPromptSubmit", {{"prompt", "go"}}));
    // The child's card was already there, so folding has to work for a known orphan too and not
    // just for a session seen for the first time.
    EXPECT_TRUE(store.sessionMap().at("parent").subagents.contains("child"));
}

TEST_F(AppStateClaudeChildFoldTest, eventsThatAreNoLocalClaudeChildsStayOnTheirOwnCards) {
    claudeCard("parent", 100);
    const struct {
        const char* name;
        JSON fields;
    } cases[] = {
        {"a remote host's", {{"session_id", "child"}, {"_ppid", 300}, {"_remote_host_id", "h1"}}},
        {"another agent's", {{"session_id", "child"}, {"_ppid", 300}, {"_source", "codex"}}},
        {"the default session", {{"session_id", "default"}, {"_ppid", 300}}},
        {"without a process", {{"session_id", "child"}}},
        {"of a process that is no print child", {{"session_id", "child"}, {"_ppid", 100}}},
    };
    for (const auto& c : cases) {
        // Built with event() rather than childEvent(), which would add "_ppid" 300 and so undo the
        // row without a process.
        EXPECT_FALSE(store.claudeChildTasks().claudeChildFoldedEvent(AppStateTestStore::event("SessionStart", c.fields))) << c.name;
    }
    EXPECT_TRUE(store.claudeChildTasks().claudeChildFoldedEvent(childEvent("SessionStart"))) << "no \"_source\" is Claude's";
}

TEST_F(AppStateClaudeChildFoldTest, anOrphanMarkIsWrittenOnlyWhenItChanges) {
    // Clearing a mark that is not there and repeating "p" are silent. The signals come from
    // setting "p", changing it to "q" and clearing it, which makes three.
    int writes = 0;
    QObject::connect(&store, &AppState::claudeOrphanChildTasksChanged, [&] { ++writes; });
    store.claudeChildTasks().markOrphanChildTask("c", std::nullopt);
    store.claudeChildTasks().markOrphanChildTask("c", std::string("p"));
    store.claudeChildTasks().markOrphanChildTask("c", std::string("p"));
    EXPECT_EQ(writes, 1);
    store.claudeChildTasks().markOrphanChildTask("c", std::string("q"));
    store.claudeChildTasks().markOrphanChildTask("c", std::nullopt);
    EXPECT_EQ(writes, 3);
    EXPECT_TRUE(store.claudeChildTasks().claudeOrphanChildTasks().empty());
}

TEST_F(AppStateClaudeChildFoldTest, aCommittedPassPutsUpTakesDownAndMovesTheRowsOfFoldedJobs) {
    using Activity = ClaudeAgentList::Activity;
    claudeCard("A", 100);
    claudeCard("B", 101);
    // Each call is one complete read of profile "/p". Committing it replaces what that profile had
    // folded, so a job left out of the list is dropped. The last argument to fold() says that no
    // ask of the job is already queued.
    const auto pass = [&](std::vector<std::tuple<std::string, std::string, Activity>> folds, bool firstRead = false) {
        ClaudeChildFoldPass next;
        next.profile = "/p";
        next.firstRead = firstRead;
        for (const auto& [child, parent, activity] : folds) next.fold(child, parent, activity, false);
        store.claudeChildTasks().finishClaudeChildFoldPass(next, fixture.now);
    };
    // Joins id and agent type, so that one comparison checks which rows a card has and how they
    // are labelled.
    const auto rows = [&](const std::string& key) {
        std::set<std::string> out;
        for (const auto& [id, state] : store.sessionMap().at(key).subagents) out.insert(id + "=" + state.agentType);
        return out;
    };

    pass({{"job-1", "A", Activity::working}, {"job-2", "A", Activity::waiting}});
    EXPECT_EQ(rows("A"), (std::set<std::string>{"job-1=claude --bg", "job-2=claude --bg"}));
    const SessionSnapshot& waiting = store.sessionMap().at("A");
    // The prompt's id is "child-task:" followed by the job's id, which ties the wait to the job
    // that caused it.
    EXPECT_TRUE(std::any_of(waiting.openPrompts.begin(), waiting.openPrompts.end(),
                            [](const OpenPrompt& p) { return p.id == "child-task:job-2"; }))
        << "a waiting job waits on its parent card";
    EXPECT_EQ(store.claudeChildTasks().childTaskWaitHintKey("A"), std::optional<std::string>("claude_parked_job_hint"));

    // job-1 goes idle: its fold stays, its row goes; job-2 moves to B in the same commit.
    pass({{"job-1", "A", Activity::idle}, {"job-2", "B", Activity::working}});
    EXPECT_TRUE(rows("A").empty());
    EXPECT_EQ(rows("B"), std::set<std::string>{"job-2=claude --bg"});
    // An idle job is still remembered as belonging to "A". Only its last field, rail, is false, in
    // step with the missing row.
    EXPECT_EQ(store.claudeChildTasks().folds.claudeFoldedChildren.at("job-1"), (ClaudeChildFoldPass::Fold{"/p", "A", false}));
    const SessionSnapshot& told = store.sessionMap().at("A");
    // The wait on "A" was job-2's. When the job moves to "B", the commit has to clear it from "A"
    // as well as put up the new row.
    EXPECT_TRUE(std::none_of(told.openPrompts.begin(), told.openPrompts.end(),
                             [](const OpenPrompt& p) { return p.origin == PromptOrigin::childTask; }))
        << "the former parent is told its wait is over";
    EXPECT_EQ(store.claudeChildTasks().childTaskWaitHintKey("A"), std::nullopt);

    // Another profile's folds are not touched; an empty pass of this one drops every fold.
    store.claudeChildTasks().folds.claudeFoldedChildren["other-job"] = {"/q", "B", false};
    // Nothing is folded in this read, so job-1 and job-2 are both forgotten and the row on "B"
    // goes. What is left is the entry of profile "/q".
    pass({});
    EXPECT_TRUE(rows("B").empty());
    EXPECT_EQ(store.claudeChildTasks().folds.claudeFoldedChildren.size(), 1u);
    EXPECT_TRUE(store.claudeChildTasks().folds.claudeFoldedChildren.contains("other-job"));
}

TEST_F(AppStateClaudeChildFoldTest, aWaitingJobWhoseAskIsQueuedAddsNoWaitOfItsOwn) {
    ClaudeChildFoldPass pass;
    pass.profile = "/p";
    // The final true says the job's ask is already queued. That ask is itself the wait, so the
    // parent gets an empty observation, yet the job still has its row.
    pass.fold("job", "A", ClaudeAgentList::Activity::waiting, true);
    pass.fold("idle", "B", ClaudeAgentList::Activity::idle, false);
    EXPECT_EQ(pass.observations.at("A"), ChildTaskObservation{});
    // An entry for "B" has to exist even though it is empty; a parent left out of the observations
    // could not learn that an earlier wait is over.
    EXPECT_EQ(pass.observations.at("B"), ChildTaskObservation{}) << "every parent with a fold is told";
    EXPECT_TRUE(pass.folds.at("job").rail);
    EXPECT_FALSE(pass.folds.at("idle").rail);
}

TEST_F(AppStateClaudeChildFoldTest, aCommitAndAWithdrawalForgetWhatNoLongerLives) {
    // Process id and start agree with the table's entry for 300, and the card exists, so this mark
    // should outlive the commit. "gone-card" has no card, so its mark should not.
    claudeCard("child-card", 300, at(2));
    store.claudeChildTasks().markOrphanChildTask("child-card", std::string("parent"));
    store.claudeChildTasks().markOrphanChildTask("gone-card", std::string("parent"));
    auto& folds = store.claudeChildTasks().folds;
    // This memo agrees with the running process 300 and stays. The next one was made for a start
    // 60 seconds before that of the present process 100, so it goes.
    folds.claudePrintChildLinks[300] = {{300, at(2)}, std::nullopt};
    folds.claudePrintChildLinks[100] = {{100, at(-60)}, std::nullopt};   // the pid now names a newer process
    folds.claudeBackgroundJobProcesses[300] = {{300, at(2)}, true, false, false};
    // The parent process 999 is not in the table, while the job's process 300 is. The commit
    // judges the link by the job, so it is kept.
    folds.claudeParkedJobLinks[ClaudeChildFolds::parkedJobLinkKey("/p", "j")] = {"parent", {999, at(0)}, {300, at(2)}};
    ClaudeChildFoldPass empty;
    empty.profile = "/p";
    store.claudeChildTasks().finishClaudeChildFoldPass(empty, fixture.now);
    EXPECT_EQ(store.claudeChildTasks().claudeOrphanChildTasks(), (std::map<std::string, std::string>{{"child-card", "parent"}}));
    EXPECT_TRUE(folds.claudePrintChildLinks.contains(300));
    EXPECT_FALSE(folds.claudePrintChildLinks.contains(100));
    EXPECT_EQ(folds.claudeParkedJobLinks.size(), 1u) << "a link's parent is not checked here";

    // No profile is named, and the marks, parked links and job processes all go, including the
    // link stored under "/p".
    store.claudeChildTasks().withdrawClaudeChildFolds(std::nullopt);
    EXPECT_TRUE(store.claudeChildTasks().claudeOrphanChildTasks().empty());
    EXPECT_TRUE(folds.claudeParkedJobLinks.empty());
    EXPECT_TRUE(folds.claudeBackgroundJobProcesses.empty());
    EXPECT_TRUE(folds.claudePrintChildLinks.contains(300)) << "left to later passes";
}

TEST_F(AppStateClaudeChildFoldTest, aRememberedParkedJobLinkFoldsTheJobWhileBothProcessesLive) {
    // The job (400) was parked by the session "parent" of claude 100.
    table.processes[400] = {1, at(4), Arguments{"claude"}, Environment{}};
    useTable();
    // The key joins profile and background id, so equal job ids under two profiles stay apart.
    const std::string linkKey = ClaudeChildFolds::parkedJobLinkKey("/p", "j-1");
    const ClaudeChildLink::Parent link{"parent", {100, at(0)}, {400, at(4)}};
    ClaudeAgentList::Record job;
    job.kind = "background";
    job.backgroundID = "j-1";
    job.pid = 400;
    job.activity = ClaudeAgentList::Activity::working;
    using Verdict = ClaudeParkedJobVerdict;
    // Starts from an empty pass every time and returns it beside the verdict. Braced initialisers
    // are evaluated left to right, so the pass copied second already holds whatever the verdict
    // folded into it.
    const auto verdict = [&](const std::vector<std::string>& existing) {
        ClaudeChildFoldPass pass;
        pass.profile = "/p";
        return std::pair{store.claudeChildTasks().claudeParkedJobVerdict(job, "/p", existing, pass), pass};
    };

    claudeCard("parent", 100);
    store.claudeChildTasks().folds.claudeParkedJobLinks[linkKey] = link;
    SessionSnapshot& own = claudeCard("job-card", 400, at(4));
    // Folding takes the job's own card away. While that card needs the user, this would hide the
    // question, so the verdict has to stay empty.
    own.status = AgentActivity::needsInput;
    EXPECT_EQ(verdict({"job-card"}).first, Verdict{}) << "a job card that asks stays";
    EXPECT_TRUE(store.sessionMap().contains("job-card"));

    store.sessions().at("job-card").status = AgentActivity::working;
    const auto [folded, pass] = verdict({"job-card"});
    EXPECT_EQ(folded, Verdict{Verdict::Folded{}});
    // The verdict itself removes the job's card; no commit of the pass was needed for it.
    EXPECT_FALSE(store.sessionMap().contains("job-card"));
    EXPECT_EQ(pass.folds.at("claude-bg:j-1"), (ClaudeChildFoldPass::Fold{"/p", "parent", true}))
        << "a job without a session id folds under its background id";

    claudeCard("twin", 100).providerSessionId = "parent";
    EXPECT_EQ(verdict({}).first, Verdict{}) << "two parent cards: none is sure";
    store.removeSession("twin", StatusRemovalReason::cardWithdrawn);

    table.processes.erase(100);
    useTable();
    // The link outlasts the parent's process, so the job is known as an orphan of "parent" instead
    // of as a job of unknown origin.
    EXPECT_EQ(verdict({}).first, Verdict{Verdict::Orphan{"parent"}});
    EXPECT_TRUE(store.claudeChildTasks().folds.claudeParkedJobLinks.contains(linkKey)) << "kept while the job runs";

    // Without a process id the job can no longer be shown to run, so the remembered link is
    // dropped and no parent is named.
    job.pid.reset();
    EXPECT_EQ(verdict({}).first, Verdict{});
    EXPECT_FALSE(store.claudeChildTasks().folds.claudeParkedJobLinks.contains(linkKey));
    // A record that is not of the background kind gets an empty verdict whatever else it says.
    job.kind.reset();
    EXPECT_EQ(verdict({}).first, Verdict{});
}

TEST_F(AppStateClaudeChildFoldTest, aLeavingParentSendsItsChildsAskHomeWithItsSlotAndDraft) {
    claudeCard("parent", 100);
    store.handlePermissionRequest(childEvent("PermissionRequest", {{"tool_name", "Bash"}}), "conn:1",
                                  fixture.slot("conn:1"));
    ASSERT_EQ(store.permissions().size(), 1u);
    ASSERT_EQ(store.permissions().front().event.sessionId, "parent") << "the child's ask is held on its parent";
    ASSERT_FALSE(store.sessionMap().contains("child"));
    // Kept from before the move, because the ask has to be recognised by the same id afterwards:
    // the draft and the open prompt both hang on it.
    const std::string prompt = store.permissions().front().promptId;
    store.promptDrafts().bind(prompt, {"parent", "permission", "p0"});
    store.promptDrafts().save(PromptDraft{"only this once", {}, 0}, prompt);

    // Removing the parent card triggers the move. The child's process is still in the table, so
    // the ask goes to the child's session and a card is made for it.
    store.removeSession("parent", StatusRemovalReason::cardWithdrawn);

    ASSERT_EQ(store.permissions().size(), 1u);
    EXPECT_EQ(store.permissions().front().event.sessionId, "child");
    EXPECT_EQ(store.permissions().front().promptId, prompt);
    ASSERT_TRUE(store.sessionMap().contains("child"));
    const std::vector<OpenPrompt>& open = store.sessionMap().at("child").openPrompts;
    EXPECT_TRUE(std::any_of(open.begin(), open.end(), [&](const OpenPrompt& p) { return p.id == prompt; }));
    // The child's parent no longer has a card, so the new card is marked as an orphan at once.
    EXPECT_EQ(store.claudeChildTasks().claudeOrphanChildTasks().at("child"), "parent");
    // Only the session part of the draft's key changes, from "parent" to "child". The kind and the
    // last part stay, and the text is found under the same prompt id.
    EXPECT_EQ(store.promptDrafts().key(prompt), (PromptDraftKey{"child", "permission", "p0"}));
    EXPECT_EQ(store.promptDrafts().draft(prompt)->text, "only this once");

    // The reply still reaches the connection the child asked on.
    store.answerPermission(store.permissions().front(), "{}");
    // The slot was registered while the ask sat on the parent. A reply to the moved ask must still
    // arrive there, and only once.
    EXPECT_EQ(fixture.replies().at("conn:1").size(), 1u);
}

TEST_F(AppStateClaudeChildFoldTest, aDeadChildsAskStaysOnTheLeavingCard) {
    claudeCard("parent", 100);
    store.handlePermissionRequest(childEvent("PermissionRequest", {{"tool_name", "Bash"}}), "conn:1",
                                  fixture.slot("conn:1"));
    table.processes.erase(300);
    useTable();
    // Called directly instead of removing the parent, so the card is still there to show that the
    // ask stayed. Process 300 is gone, and there is no running child to take it home.
    store.driverCarryForeignAsks("parent");
    ASSERT_EQ(store.permissions().size(), 1u);
    EXPECT_EQ(store.permissions().front().event.sessionId, "parent");
    EXPECT_FALSE(store.sessionMap().contains("child"));
}

TEST_F(AppStateClaudeChildFoldTest, restoredPrintChildCardsFoldUnlessTheUserLeftAMarkOnThem) {
    // Each mark changes one thing on a card that would otherwise fold. The reused process row
    // gives the card the start at(-9) while process 300 started at(2), so the card belongs to an
    // earlier process.
    const struct {
        const char* name;
        std::function<void(SessionSnapshot&, AppState&)> mark;
        bool folds;
    } cases[] = {
        {"a plain child card", [](SessionSnapshot&, AppState&) {}, true},
        {"an archived one", [](SessionSnapshot& card, AppState&) { card.archived = true; }, false},
        {"a resting one", [](SessionSnapshot& card, AppState&) { card.manualRestPhase = SessionRestPhase{}; }, false},
        {"one with a draft",
         [](SessionSnapshot&, AppState& store) {
             // A draft lives in the draft store and not on the card, which is why a mark is handed
             // the store as well.
             store.promptDrafts().bind("d", {"child", "question", "q"});
             store.promptDrafts().save(PromptDraft{"half", {}, 0}, "d");
         },
         false},
        {"one of a reused pid", [](SessionSnapshot& card, AppState&) { card.cliStartTime = at(-9); }, false},
        {"one that asks", [](SessionSnapshot& card, AppState&) { card.status = AgentActivity::needsInput; }, false},
    };
    for (const auto& c : cases) {
        store.setSessions({});
        // Clearing the sessions is not relied on to clear drafts: one left from an earlier row
        // would hold back the next child card for the wrong reason.
        store.promptDrafts().discardAll("child");
        claudeCard("parent", 100);
        SessionSnapshot& child = claudeCard("child", 300, at(2));
        child.status = AgentActivity::working;
        c.mark(store.sessions().at("child"), store);
        store.claudeChildTasks().foldRestoredClaudeChildCards();
        // Both sides have to agree: a folded child loses its card and gains a row on the parent,
        // while a held one keeps its card and adds no row.
        EXPECT_EQ(!store.sessionMap().contains("child"), c.folds) << c.name;
        EXPECT_EQ(store.sessionMap().at("parent").subagents.contains("child"), c.folds) << c.name;
    }
}

TEST_F(AppStateClaudeChildFoldTest, aDiscoveredPrintChildOfALiveParentCardGetsNoCard) {
    claudeCard("parent", 100);
    DiscoveredSession found;
    found.sessionId = "child";
    found.source = "claude";
    found.pid = 300;
    // True tells the caller that the parent's card covers this session. This ask also leaves the
    // link that the second half of the test depends on.
    EXPECT_TRUE(store.claudeChildTasks().claudeDiscoveredChildFolds(found));
    table.processes.erase(100);   // the parent exits; the child's remembered link names it
    useTable();
    // The parent's card is still in the store, but its process is gone, so it cannot take the
    // child. The answer turns false, and the child is marked as an orphan of "parent" instead.
    EXPECT_FALSE(store.claudeChildTasks().claudeDiscoveredChildFolds(found));
    EXPECT_EQ(store.claudeChildTasks().claudeOrphanChildTasks().at("child"), "parent");
}
