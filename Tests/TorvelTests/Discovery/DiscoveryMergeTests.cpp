/*
 * Exercises DiscoveryMerge, which folds the sessions found by a process and transcript scan into
 * the cards a host already holds. FakeMergeHost stands in for the host: tests fill its maps and
 * sets to steer the answers it gives, and its counters and lists record what the merge asked of
 * it. Most tests build finds with found() and cards with card(), run integrateDiscovered once or
 * twice, then read the cards, saves and refreshes back. Process identity rests on one shared
 * convention: at(pid) is the start time of that pid, both in the host and on cards made here. Two
 * tests call the static rules directly and need no host.
 */
#include "Torvel/Discovery/DiscoveryMerge.h"

#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>

using namespace torvel;

namespace {

// Offsets from one fixed base keep times comparable between helpers: at(101) is the start of pid
// 101, at(900) the default modification time of a find, and at(1000) the host's present.
TimePoint at(double seconds) { return timePointFromSecondsSince1970(1'800'000'000 + seconds); }

// Processes 100 to 199 run and have start times; 300 answers but its start time cannot be read.
class FakeMergeHost final : public DiscoveryMergeHost {
public:
    // Ordered by key, so "a-session" comes before "b-session" however the finds were ordered.
    std::map<std::string, SessionSnapshot> cards;
    // The pids that count as running. Tests use 150 as a process that has ended, because it is not
    // in this set.
    std::set<std::int32_t> live{101, 102, 103};
    std::optional<std::string> active;
    int saves = 0;
    int refreshes = 0;
    std::vector<std::string> tailed;
    // Ids in here make routeDiscoveredSubsessionIfNeeded answer true. The fake does nothing else
    // with them, so a missing card is the merge's own doing.
    std::set<std::string> routed;
    std::map<std::string, std::string> agentListKeys;   // a find's id → the agent-list card for it
    std::set<std::string> foldedChildren;
    std::vector<std::string> turnStarts;
    std::set<std::string> heldBack;      // archived Codex threads withdrawn earlier
    std::set<std::string> execFolded;
    std::set<std::string> swept;
    std::set<std::int32_t> codexAppPids;
    // One entry for each archive question, so a test can check what the merge already knew when it
    // first asked.
    std::vector<std::set<std::string>> rootsSeen;
    std::vector<std::tuple<std::string, std::string, bool>> titleReads;
    std::vector<std::string> returning;

    const std::map<std::string, SessionSnapshot>& sessions() const override { return cards; }
    // Replaces the whole card. A field missing from the session passed in is lost, not merged with
    // the old card.
    void storeSession(const std::string& id, SessionSnapshot session) override { cards.insert_or_assign(id, std::move(session)); }
    // Compares the pid alone and ignores the start time, so a card counts as running as soon as
    // its pid is in live.
    bool isLiveProcess(const ProcessIdentity& identity) const override { return live.contains(identity.pid); }
    bool processExists(std::int32_t pid) const override { return live.contains(pid) || pid == 300; }
    std::optional<TimePoint> processStartTime(std::int32_t pid) const override {
        // Pid 300 ends up here although processExists says yes to it, which gives a process that
        // is present but cannot be identified.
        if (!live.contains(pid)) return std::nullopt;
        return at(pid);
    }
    std::optional<std::string> claudeAgentListDiscoveredKey(const DiscoveredSession& record) const override {
        const auto key = agentListKeys.find(record.sessionId);
        return key == agentListKeys.end() ? std::nullopt : std::optional<std::string>(key->second);
    }
    bool discoveredIsCodexApp(std::int32_t pid, const std::string&) const override { return codexAppPids.contains(pid); }
    // Answering false keeps this step from reporting a change, so the save counts in the tests
    // come from other steps.
    bool stampCodexAppBundleFromOwningProcess(const std::string&, const std::optional<ProcessIdentity>&) override {
        return false;
    }
    void stampCodexAppBundleOnNewCard(SessionSnapshot&) const override {}
    bool codexArchiveHoldsBack(const DiscoveredSession& record, const std::set<std::string>& rootsAtWork) override {
        rootsSeen.push_back(rootsAtWork);
        return heldBack.contains(record.sessionId);
    }
    bool codexExecDiscoveredChildFolds(const DiscoveredSession& record) override {
        return execFolded.contains(record.sessionId);
    }
    bool sweptSessionStaysAway(const DiscoveredSession& record) override { return swept.contains(record.sessionId); }
    void refreshProviderTitle(const std::string& id, const std::string& providerSessionId, bool readNow) override {
        titleReads.emplace_back(id, providerSessionId, readNow);
    }
    void stampReturningEvidence(const std::string& id) override { returning.push_back(id); }
    bool claudeDiscoveredChildFolds(const DiscoveredSession& record) override {
        return foldedChildren.contains(record.sessionId);
    }
    bool routeDiscoveredSubsessionIfNeeded(const DiscoveredSession& record) override {
        return routed.contains(record.sessionId);
    }
    // Uses the same lookup as findSessionId, so a thread id reaches a card by its key or by the
    // provider id stored on it.
    std::optional<std::string> codexFoldTarget(const std::string& parentThreadId) override {
        return findSessionId(parentThreadId);
    }
    std::optional<std::string> findSessionId(const std::string& providerSessionId) override {
        // A card's own key wins over a provider id. The scan below it goes in key order, so if two
        // cards shared a provider id the lower key would be returned.
        if (cards.contains(providerSessionId)) return providerSessionId;
        for (const auto& [key, card] : cards) {
            if (card.providerSessionId == providerSessionId) return key;
        }
        return std::nullopt;
    }
    // Only recorded, the card itself is left alone. Tests check how often a turn start is asked
    // for, not its effect.
    void applyTurnStart(const std::string& id) override { turnStarts.push_back(id); }
    bool applySubsessionModesToKnownSessions() override { return false; }
    void attachTranscriptTailerIfNeeded(const std::string& id) override { tailed.push_back(id); }
    void tryMonitorSession(const std::string&) override {}
    const std::optional<std::string>& activeSessionId() const override { return active; }
    void setActiveSessionId(std::optional<std::string> id) override { active = std::move(id); }
    void scheduleSave() override { ++saves; }
    void refreshDerivedState() override { ++refreshes; }
    TimePoint now() const override { return at(1000); }
};

// A find defaults to the claude source and to a modification time 100 seconds before the host's
// now().
DiscoveredSession found(std::string id, std::string cwd, std::optional<std::int32_t> pid, std::string source = "claude") {
    DiscoveredSession session;
    session.sessionId = std::move(id);
    session.cwd = std::move(cwd);
    session.pid = pid;
    session.source = std::move(source);
    session.modifiedAt = at(900);
    return session;
}

SessionSnapshot card(std::string cwd, std::optional<std::int32_t> pid, std::optional<std::string> provider,
                     std::string source = "claude") {
    SessionSnapshot session(at(0), TorvelClock::system());
    session.cwd = std::move(cwd);
    session.cliPid = pid;
    // Pid and start time are set together or not at all. The value matches what processStartTime
    // gives for a live pid, so such a card describes the same process as the host does.
    if (pid) session.cliStartTime = at(*pid);
    session.providerSessionId = std::move(provider);
    session.source = std::move(source);
    return session;
}

// In each pair true marks a user message and false an assistant message.
std::vector<ChatMessage> messages(std::initializer_list<std::pair<bool, const char*>> items) {
    std::vector<ChatMessage> list;
    for (const auto& [isUser, text] : items) list.emplace_back(isUser, text);
    return list;
}

} // namespace

TEST(DiscoveryMerge, mintsCardsWithAStartTimedProcessAndPicksTheFirstAsActive) {
    FakeMergeHost host;
    DiscoveredSession first = found("b-session", "/work/b", 101);
    first.recentMessages = messages({{true, "do it"}, {false, "done"}});
    first.model = "opus";
    first.transcriptPath = "/t/b.jsonl";
    // The host confirms that 300 exists but gives no start time, so the find still earns a card,
    // only without a process.
    DiscoveredSession second = found("a-session", "/work/a", 300, "gemini");  // start time unreadable
    DiscoveryMerge(host).integrateDiscovered({first, second});

    ASSERT_EQ(host.cards.size(), 2u);
    const SessionSnapshot& b = host.cards.at("b-session");
    EXPECT_EQ(b.cliPid, 101);
    EXPECT_EQ(b.cliStartTime, at(101));
    EXPECT_EQ(b.providerSessionId, "b-session");
    EXPECT_EQ(b.lastUserPrompt, "do it");
    EXPECT_EQ(b.lastAssistantMessage, "done");
    EXPECT_EQ(b.model, "opus");
    EXPECT_EQ(b.lastActivity, at(900));
    const SessionSnapshot& a = host.cards.at("a-session");
    EXPECT_EQ(a.cliPid, std::nullopt);  // a pid is never kept without its start time
    // The gemini find leaves the provider id unset, while the claude find above gets its own
    // session id there.
    EXPECT_EQ(a.providerSessionId, std::nullopt);
    // The scan listed b-session first, so the active choice does not follow the order of the
    // finds.
    EXPECT_EQ(host.active, "a-session");
    // Two new cards cost one save: changes are gathered over the scan and written once.
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(host.refreshes, 1);
}

TEST(DiscoveryMerge, updatesTheCardUnderItsIdFillingOnlyWhatItLacks) {
    FakeMergeHost host;
    // Pid 150 is not in live, which is what lets the find's pid 102 replace it below.
    SessionSnapshot existing = card("/old", 150, "s1");  // its process has ended
    existing.entrypoint = "sdk";
    host.cards.emplace("s1", existing);
    DiscoveredSession record = found("s1", "/new", 102);
    record.model = "sonnet";
    record.entrypoint = "cli";
    record.transcriptPath = "/t/s1.jsonl";
    DiscoveryMerge(host).integrateDiscovered({record});

    const SessionSnapshot& updated = host.cards.at("s1");
    EXPECT_EQ(updated.cwd, "/new");
    EXPECT_EQ(updated.cliPid, 102);  // the dead process gives way
    EXPECT_EQ(updated.model, "sonnet");
    // The card already had an entrypoint, so "cli" from the find is dropped. The model was unset
    // and is filled, while cwd is overwritten even though it had a value.
    EXPECT_EQ(updated.entrypoint, "sdk");
    EXPECT_EQ(updated.transcriptPath, "/t/s1.jsonl");
    EXPECT_EQ(host.tailed, std::vector<std::string>{"s1"});

    // A live process is never replaced.
    host.cards.at("s1").cliPid = 103;
    host.cards.at("s1").cliStartTime = at(103);
    // Pid 101 is live as well, so the refusal comes from the card's process 103 still running and
    // not from a bad find.
    DiscoveryMerge(host).integrateDiscovered({found("s1", "/new", 101)});
    EXPECT_EQ(host.cards.at("s1").cliPid, 103);
}

TEST(DiscoveryMerge, twoLiveProcessesInOneFolderMakeTwoCardsAndAnotherSessionsCardRefuses) {
    const auto sink = std::make_shared<RecordingLogSink>();
    // Keeps the earlier sink so that it can be put back. The sink is shared by the whole process
    // and would otherwise go on recording in later tests.
    const auto previous = Log::installSink(sink);
    FakeMergeHost host;
    host.cards.emplace("hooked", card("/work/app", 101, "hooked"));
    // Same folder, but 101 and 102 are both running, so the folder match must not join them.
    DiscoveryMerge(host).integrateDiscovered({found("other", "/work/app", 102)});
    EXPECT_TRUE(host.cards.contains("other"));

    // The card's process is dead: the folder match takes it, and its provider id is another session.
    FakeMergeHost refusing;
    refusing.cards.emplace("hooked", card("/work/app", 150, "hooked"));
    DiscoveryMerge(refusing).integrateDiscovered({found("stranger", "/work/app", 102)});
    // The refused find gets no card of its own either, unlike "other" above. A refusal ends the
    // handling of that find.
    EXPECT_EQ(refusing.cards.size(), 1u);
    EXPECT_EQ(refusing.cards.at("hooked").cliPid, 150);
    EXPECT_EQ(refusing.saves, 0);
    // Restored before the ASSERT below, because a failing ASSERT returns from the test at once and
    // would skip the restore.
    Log::installSink(previous);
    const std::vector<LogLine> lines = sink->lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().message, "⚠️ discovery identity refused existing=hooked discovered=stranger");
}

TEST(DiscoveryMerge, aRemoteCardNeverStandsForALocalProcess) {
    FakeMergeHost host;
    SessionSnapshot remote = card("/work/app", std::nullopt, "remote-one");
    // The card shares the folder and has no live process, so it looks free to take. Its remote
    // host id must keep it out of the folder match; had it been matched, the differing provider id
    // would point to a refusal instead of the new card expected here.
    remote.remoteHostId = "devbox";
    host.cards.emplace("remote-one", remote);
    DiscoveryMerge(host).integrateDiscovered({found("local-one", "/work/app", 101)});
    EXPECT_TRUE(host.cards.contains("local-one"));
    EXPECT_EQ(host.cards.at("remote-one").cliPid, std::nullopt);
}

TEST(DiscoveryMerge, aCardOfTheSameSessionUnderAnotherKeyTakesTheFind) {
    FakeMergeHost host;
    // The key differs from the session id and only the provider id says "s9", so the match cannot
    // come from the key.
    host.cards.emplace("hook-key", card("/work/app", std::nullopt, "s9"));
    DiscoveredSession record = found("s9", "/work/app", 101);
    record.entrypoint = "cli";
    DiscoveryMerge(host).integrateDiscovered({record});
    EXPECT_EQ(host.cards.size(), 1u);
    EXPECT_EQ(host.cards.at("hook-key").cliPid, 101);
    // Contrast with the update of a card under its own id, where gaps in the card are filled from
    // the find.
    EXPECT_EQ(host.cards.at("hook-key").entrypoint, std::nullopt);  // not filled on this road
}

TEST(DiscoveryMerge, anEmptyScanSavesNothingButStillRefreshes) {
    FakeMergeHost host;
    DiscoveryMerge(host).integrateDiscovered({});
    EXPECT_EQ(host.saves, 0);
    // The refresh does not depend on a change, so derived state is recomputed after a scan that
    // found nothing.
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(host.active, std::nullopt);
}

TEST(DiscoveryMerge, reconcilesMessageListsByWhatEachHasSeen) {
    using M = std::initializer_list<std::pair<bool, const char*>>;
    struct Case {
        const char* name;
        // An initializer_list does not own its elements. They stay readable here because the table
        // that holds the lists is still in scope when messages() copies them.
        M live;
        M read;
        bool takesRead;
    };
    // The deciding question is whether the card has already seen the last message read. In "read
    // last never seen" the card holds a and the read ends in z, so the read wins. In "card went
    // further" the read ends in b, which the card has and has followed with c, so the card stays.
    // When both end alike, the longer list wins, and equal lists give no answer.
    const Case cases[] = {
        {"read empty", {{true, "a"}}, {}, false},
        {"equal lists", {{true, "a"}, {false, "b"}}, {{true, "a"}, {false, "b"}}, false},
        {"card empty", {}, {{true, "a"}}, true},
        {"read last never seen", {{true, "a"}}, {{true, "a"}, {false, "z"}}, true},
        {"same last, read longer", {{true, "a"}, {false, "b"}}, {{true, "x"}, {true, "a"}, {false, "b"}}, true},
        {"card went further", {{true, "a"}, {false, "b"}, {true, "c"}}, {{true, "a"}, {false, "b"}}, false},
        {"same last, card longer", {{true, "x"}, {true, "a"}, {false, "b"}}, {{true, "a"}, {false, "b"}}, false},
    };
    for (const Case& c : cases) {
        const std::optional<std::vector<ChatMessage>> answer =
            DiscoveryMerge::reconcileRecentMessages(messages(c.live), messages(c.read));
        // Checks only whether a replacement is offered, not what the returned list contains.
        EXPECT_EQ(answer.has_value(), c.takesRead) << c.name;
    }
}

TEST(DiscoveryMerge, adoptionAndNativeAppRules) {
    // The last argument stays true in these four calls, so the answers turn on the card's bundle
    // fields and not on the process.
    SessionSnapshot codexApp = card("/w", std::nullopt, "t1", "codex");
    codexApp.termBundleId = "com.openai.codex";
    EXPECT_TRUE(DiscoveryMerge::mayAdoptDiscoveredProcess(codexApp, "codexapp:t1", true));
    EXPECT_TRUE(DiscoveryMerge::mayAdoptDiscoveredProcess(codexApp, "t1", true));
    codexApp.codexAppBundleIsProcessGuess = true;
    // The same card and key were accepted two lines up. Only the guess flag changed, so a bundle
    // id that was merely inferred is not enough to adopt the process.
    EXPECT_FALSE(DiscoveryMerge::mayAdoptDiscoveredProcess(codexApp, "t1", true));
    EXPECT_TRUE(DiscoveryMerge::mayAdoptDiscoveredProcess(card("/w", std::nullopt, "c"), "c", true));

    // For claude two different ids do not matter. For codex the ids must be equal or the first one
    // unset, since otherwise two threads would share one card.
    EXPECT_TRUE(DiscoveryMerge::mayFoldDiscoveredIntoNativeAppCard("claude", "x", "y"));
    EXPECT_TRUE(DiscoveryMerge::mayFoldDiscoveredIntoNativeAppCard("codex", std::nullopt, "y"));
    EXPECT_FALSE(DiscoveryMerge::mayFoldDiscoveredIntoNativeAppCard("codex", "x", "y"));
    EXPECT_TRUE(DiscoveryMerge::mayFoldDiscoveredIntoNativeAppCard("codex", "y", "y"));

    DiscoveredSession child = found("child", "/w", std::nullopt, "codex");
    child.parentSessionId = "parent";
    EXPECT_EQ(DiscoveryMerge::codexParentThread(child), "parent");
    // A thread that is its own root has no parent, even though parentSessionId is still set.
    child.codexRootThreadId = "child";
    EXPECT_EQ(DiscoveryMerge::codexParentThread(child), std::nullopt);
    child.source = "claude";
    // The parent is still set and the root is now another thread, so only the claude source
    // explains the empty answer.
    child.codexRootThreadId = "root";
    EXPECT_EQ(DiscoveryMerge::codexParentThread(child), std::nullopt);
}

TEST(DiscoveryMerge, codexFindsRouteSeedTakeTheirTitleAndTheirWalkedPane) {
    FakeMergeHost host;
    const std::map<std::string, std::string> pane{{"TMUX", "/t,1,0"}, {"TMUX_PANE", "%4"}};
    DiscoveredSession thread = found("thread", "/w", 101, "codex");
    thread.seedsTurnInProgress = true;
    thread.catalogueName = "  Fix the build\n";
    // The environment comes from walking the process, so the card takes it as a guess and flags
    // it. The flag is what later allows it to be withdrawn.
    thread.inheritedEnvironment = pane;
    DiscoveredSession routed = found("helper", "/w", 102, "codex");
    host.routed.insert("helper");
    DiscoveryMerge(host).integrateDiscovered({thread, routed});

    EXPECT_FALSE(host.cards.contains("helper")) << "a routed find makes no card";
    const SessionSnapshot& card = host.cards.at("thread");
    EXPECT_EQ(host.turnStarts, (std::vector<std::string>{"thread"}));
    // Spaces and the line break around the catalogue name are trimmed.
    EXPECT_EQ(card.sessionTitle, "Fix the build");
    EXPECT_EQ(card.inheritedEnvironment, pane);
    EXPECT_TRUE(card.inheritedEnvironmentIsProcessGuess);

    // A later scan that walks the same process and finds nothing withdraws the guess.
    DiscoveredSession again = thread;
    // The copy keeps its pid, title and seed flag, so the missing environment is the only
    // difference from the first scan.
    again.inheritedEnvironment.reset();
    DiscoveryMerge(host).integrateDiscovered({again});
    EXPECT_TRUE(host.cards.at("thread").inheritedEnvironment.empty());
    EXPECT_FALSE(host.cards.at("thread").inheritedEnvironmentIsProcessGuess);
    EXPECT_EQ(host.turnStarts.size(), 1u) << "only a new card is seeded";

    // Only routing counts as a change on its own.
    FakeMergeHost quiet;
    quiet.routed.insert("helper");
    DiscoveryMerge(quiet).integrateDiscovered({routed});
    // No card was made or altered in this host, so the single save can only come from the routing.
    EXPECT_EQ(quiet.saves, 1);
}

TEST(DiscoveryMerge, aQuietParentMadeForItsHelperStaysAwayOnceACardStandsForIt) {
    FakeMergeHost host;
    DiscoveredSession parent = found("parent", "/w", std::nullopt, "codex");
    parent.catalogueParentFor = "parent";
    // The key is not the plain thread id, but the provider id "parent" lets findSessionId and
    // codexFoldTarget reach this card.
    host.cards.emplace("codexapp:parent", card("/w", std::nullopt, "parent", "codex"));
    DiscoveryMerge(host).integrateDiscovered({parent});
    EXPECT_FALSE(host.cards.contains("parent"));
    // Without any card for it or its line, the parent card is made.
    FakeMergeHost empty;
    DiscoveryMerge(empty).integrateDiscovered({parent});
    EXPECT_TRUE(empty.cards.contains("parent"));
}

TEST(DiscoveryMerge, aSessionTheAgentListShowsJoinsItsCardAndAFoldedChildGetsNone) {
    FakeMergeHost host;
    host.cards.emplace("claude-list:s-1", card("/work/a", std::nullopt, std::nullopt));
    // The card has neither the key nor the provider id "s-1", so findSessionId could not lead to
    // it. This entry supplies the link.
    host.agentListKeys.emplace("s-1", "claude-list:s-1");
    host.foldedChildren.insert("child-1");
    DiscoveredSession listed = found("s-1", "/work/a", 101);
    listed.model = "opus";
    // The child runs in the same folder with its own live pid, which would otherwise earn it a
    // second card. The fold has to be settled before one is made.
    DiscoveryMerge(host).integrateDiscovered({listed, found("child-1", "/work/a", 102)});

    ASSERT_EQ(host.cards.size(), 1u);
    const SessionSnapshot& joined = host.cards.at("claude-list:s-1");
    EXPECT_EQ(joined.cliPid, 101);
    EXPECT_EQ(joined.model, "opus");
    EXPECT_FALSE(host.cards.contains("s-1"));
    EXPECT_FALSE(host.cards.contains("child-1"));
}

TEST(DiscoveryMerge, findsHeldBackFoldedOrSweptLeaveNoCardAndChangeNothing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each one changes
        // only the host it is given.
        void (*arrange)(FakeMergeHost&);
    };
    const Case cases[] = {
        {"archived thread withdrawn earlier", [](FakeMergeHost& host) { host.heldBack.insert("s"); }},
        {"codex exec child of a launcher card", [](FakeMergeHost& host) { host.execFolded.insert("s"); }},
        {"Claude Code child run", [](FakeMergeHost& host) { host.foldedChildren.insert("s"); }},
        {"swept by the user", [](FakeMergeHost& host) { host.swept.insert("s"); }},
    };
    for (const Case& c : cases) {
        FakeMergeHost host;
        c.arrange(host);
        // The same codex find goes through all four cases, so the child run case also expects the
        // fold to be asked about whatever the source is.
        DiscoveryMerge(host).integrateDiscovered({found("s", "/w", 101, "codex")});
        EXPECT_TRUE(host.cards.empty()) << c.name;
        // Being held back is not a change, unlike routing, which saves on its own.
        EXPECT_EQ(host.saves, 0) << c.name;
        EXPECT_EQ(host.refreshes, 1) << c.name;
    }
    // The swept memory holds back only a new card: the card already there still takes the find.
    FakeMergeHost host;
    host.swept.insert("s");
    // The card is reachable by its key, so the find becomes an update and moves the folder from
    // /old to /w.
    host.cards.emplace("s", card("/old", std::nullopt, "s", "codex"));
    DiscoveryMerge(host).integrateDiscovered({found("s", "/w", 101, "codex")});
    EXPECT_EQ(host.cards.at("s").cwd, "/w");
}

TEST(DiscoveryMerge, theArchiveHoldSeesTheRootsEveryFindOfTheScanWorksUnder) {
    FakeMergeHost host;
    DiscoveredSession helper = found("helper", "/w", 101, "codex");
    // The root's find carries no pid and comes first, so the set of roots must be gathered from
    // the whole scan before the first archive question. Collecting it while merging would show the
    // root an empty set.
    helper.codexRootThreadId = "root";
    DiscoveryMerge(host).integrateDiscovered({found("root", "/w", std::nullopt, "codex"), helper});
    // front() on an empty vector is undefined, so the test stops here if the archive was never
    // asked.
    ASSERT_FALSE(host.rootsSeen.empty());
    // The root's own find, first in the list, already knows its helper is at work.
    EXPECT_EQ(host.rootsSeen.front(), std::set<std::string>{"root"});
}

TEST(DiscoveryMerge, titlesAreAskedByTheAgentsOwnIdAndANewCardIsReturningEvidence) {
    FakeMergeHost host;
    host.cards.emplace("claude-list:s-1", card("/work/a", std::nullopt, std::nullopt));
    host.agentListKeys.emplace("s-1", "claude-list:s-1");
    DiscoveryMerge(host).integrateDiscovered({found("s-1", "/work/a", 101), found("fresh", "/work/b", 102)});
    using Read = std::tuple<std::string, std::string, bool>;
    // The first value is the card's key, the second the agent's own session id; for the joined
    // card they differ. The last value is true only for the card minted in this scan, which asks
    // for its title to be read now.
    EXPECT_EQ(host.titleReads, (std::vector<Read>{{"claude-list:s-1", "s-1", false}, {"fresh", "fresh", true}}));
    EXPECT_EQ(host.returning, std::vector<std::string>{"fresh"});
}

TEST(DiscoveryMerge, aCardWhoseAppBundleIsOnlyGuessedTakesNoProcessOfTheCodexDesktopApp) {
    SessionSnapshot guessed = card("/w", 150, "t1", "codex");   // its process ended
    guessed.termBundleId = "com.openai.codex";
    guessed.codexAppBundleIsProcessGuess = true;
    // The card is the same in both rounds and only the owner of pid 101 changes.
    for (const bool isApp : {true, false}) {
        FakeMergeHost host;
        if (isApp) host.codexAppPids.insert(101);
        host.cards.emplace("t1", guessed);
        DiscoveryMerge(host).integrateDiscovered({found("t1", "/w", 101, "codex")});
        // With the desktop app's process the card keeps even its ended pid 150. Any other process
        // replaces it as usual.
        EXPECT_EQ(host.cards.at("t1").cliPid, isApp ? 150 : 101) << isApp;
    }
}

TEST(DiscoveryMerge, aTranscriptPathThatNamesTheCardsFileAnotherWayIsNotTaken) {
    torvel::testing::TemporaryFolder folder("discovery-merge-transcripts");
    const std::string real = folder.write("real.jsonl", "{}\n");
    const std::string link = folder.file("link.jsonl");
    // The target comes first and the new link second. This overload throws if the system does not
    // permit symbolic links, which fails the test.
    std::filesystem::create_symlink(real, link);
    FakeMergeHost host;
    SessionSnapshot existing = card("/w", std::nullopt, "s");
    existing.transcriptPath = real;
    host.cards.emplace("s", existing);
    DiscoveredSession record = found("s", "/w", std::nullopt);
    // The two paths differ as text but lead to one file, so comparing the strings would wrongly
    // see a new transcript.
    record.transcriptPath = link;
    DiscoveryMerge(host).integrateDiscovered({record});
    EXPECT_EQ(host.cards.at("s").transcriptPath, real);
    // Another file is taken.
    record.transcriptPath = folder.write("other.jsonl", "{}\n");
    // The record now names a second real file, so the card's path moves. This shows that the case
    // above was held by file identity and not by a rule that a set path never changes.
    DiscoveryMerge(host).integrateDiscovered({record});
    EXPECT_EQ(host.cards.at("s").transcriptPath, record.transcriptPath);
}
