/*
 * Checks how saved session records become cards: which are admitted, how their fields are rebuilt,
 * and how cards are then settled, merged, folded or dropped. A test builds records relative to the
 * fixture's clock, passes them to restoreSessions, and reads the session map, the active id or the
 * sessions file written at the end. The fixture replaces the store's liveness and title readers
 * with callbacks that answer from its own members and record their calls, so Codex state is
 * whatever the test sets. Process checks are not faked: they use this process's own id or that of
 * a child that has already ended.
 */
#include "Torvel/Persistence/Restore.h"

#include "Torvel/Persistence/ProviderTitles.h"
#include "Torvel/Persistence/SessionPersistence.h"
#include "Torvel/Process/ProcessQueries.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "TorvelTests/Store/OwnedStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;

// Returns the id of a process that has ended. The child leaves through _exit, which skips the exit
// handlers and stream buffers copied from the parent, and waitpid collects it, since an
// uncollected child would keep its id in use as a zombie.
std::int32_t reapedPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A store whose restore readers are the test's fakes, each counting its calls.
class RestoreTest : public ::testing::Test {
protected:
    // The callbacks read the fixture's members when they are called, so a test may fill evidence,
    // daemonThreads or swept at any time before it restores. Only the fixture's own store is set
    // up this way; further stores made inside a test keep their usual readers.
    void SetUp() override {
        StoreCore& store = *fixture.store;
        store.services().liveness.liveCodexThreadEvidence = [this] {
            ++evidenceReads;
            return evidence;
        };
        store.services().liveness.liveCodexDaemonThreadIds = [this] {
            ++daemonReads;
            return daemonThreads;
        };
        store.services().liveness.sweptSessionRecordStands = [this](const std::string& id) { return swept.contains(id); };
        store.services().liveness.writeVisibilityCensus = [this](const StoreCore::Sessions&) { ++censusWrites; };
        store.services().liveness.tryMonitorSession = [this](const std::string& id, const SessionSnapshot&) { monitored.push_back(id); };
        store.providerTitles().refresh = [this](const std::string& id, const std::optional<std::string>&, bool readNow) {
            // Only requests to read at once are recorded, so titled lists the cards whose title
            // restore wanted straight away.
            if (readNow) titled.push_back(id);
        };
    }

    StoreCore& store() { return *fixture.store; }
    TimePoint now() const { return fixture.now; }

    // Builds a record last active idleSeconds ago and started a minute before that: 60 gives a
    // start 120 seconds back. It carries no prompt and no mark, and restore drops an idle card
    // that is empty, so a test that expects the card to stay has to add something, usually
    // lastUserPrompt.
    PersistedSession record(const std::string& id, double idleSeconds, const std::string& source = "claude") const {
        PersistedSession saved;
        saved.sessionId = id;
        saved.source = source;
        saved.startTime = addingSeconds(fixture.now, -idleSeconds - 60);
        saved.lastActivity = addingSeconds(fixture.now, -idleSeconds);
        return saved;
    }

    std::string sessionsFile() const { return SessionPersistence::filePath(); }

    AppStateTestStore fixture;
    CodexLiveThreadEvidence evidence;
    std::set<std::string> daemonThreads;
    std::set<std::string> swept;
    int evidenceReads = 0;
    int daemonReads = 0;
    int censusWrites = 0;
    std::vector<std::string> monitored;
    std::vector<std::string> titled;
};

TEST_F(RestoreTest, restoresByActivityOrByWhatTheUserSet) {
    // The comparison is strict. A record idle for 1800 seconds has its last activity exactly at
    // this time and stays out, while one idle for 1799 is admitted.
    const TimePoint cutoff = addingSeconds(now(), -1800);
    struct Case {
        const char* name;
        double idleSeconds;
        std::function<void(PersistedSession&)> shape;
        bool restores;
        bool byExemption;
    };
    // Records idle for 9000 seconds are far behind the cut-off, so only what is set on them can
    // bring them back. Being set is enough: a default TimePoint counts as a reminder, and a rest
    // phase counts even if its text names no known phase. A prompt is not such a mark.
    const std::vector<Case> cases = {
        {"exactly at the cut-off", 1800, [](PersistedSession&) {}, false, false},
        {"one second inside it", 1799, [](PersistedSession&) {}, true, false},
        {"a failure", 9000, [](PersistedSession& r) { r.failureReason = "crashed"; }, true, true},
        {"parked", 9000, [](PersistedSession& r) { r.parked = true; }, true, true},
        {"any rest phase text", 9000, [](PersistedSession& r) { r.manualRestPhase = "Whatever"; }, true, true},
        {"done by hand", 9000, [](PersistedSession& r) { r.manuallyDone = true; }, true, true},
        {"a reminder", 9000, [](PersistedSession& r) { r.reminderDueAt = TimePoint{}; }, true, true},
        {"a limit stall", 9000, [](PersistedSession& r) { r.limitStall = LimitStall::make("rate_limit", "limit hit", std::nullopt, TimePoint{}, LimitStall::Source::transcript); }, true, true},
        {"archived", 9000, [](PersistedSession& r) { r.archived = true; }, true, true},
        {"only a prompt", 9000, [](PersistedSession& r) { r.lastUserPrompt = "hi"; }, false, false},
    };
    for (const Case& c : cases) {
        PersistedSession saved = record("s", c.idleSeconds);
        c.shape(saved);
        EXPECT_EQ(Restore::shouldRestore(saved, cutoff), c.restores) << c.name;
    }
}

TEST_F(RestoreTest, admitsARecordAndAsksForCodexEvidenceOnlyWhenItMustAndOnce) {
    // The two sets lead to different results. A thread in ownHeld is restored outright, while one
    // in resumed is restored and also entered in codexTentativeRestores with the time of the
    // restore.
    evidence.ownHeld = {"live-thread"};
    evidence.resumed = {"trial-thread"};
    std::vector<PersistedSession> records;
    records.push_back(record("recent", 60));
    records.back().lastUserPrompt = "fix it";
    records.push_back(record("old", 9000));
    records.back().lastUserPrompt = "long ago";
    records.push_back(record("live-thread", 9000, "codex"));
    records.back().lastUserPrompt = "go";
    records.push_back(record("codex-key", 9000, "codex"));
    // The evidence names the thread, not the card, so this record is matched by its provider
    // session id and the tentative entry is still kept under codex-key.
    records.back().providerSessionId = "trial-thread";
    records.back().lastUserPrompt = "go";
    // This record and the desktop one after it are in neither evidence set, so being idle keeps
    // both out.
    records.push_back(record("quiet-codex", 9000, "codex"));
    records.back().lastUserPrompt = "go";
    records.push_back(record("desktop-codex", 9000, "codex"));
    records.back().termBundleId = "com.openai.codex";
    records.back().lastUserPrompt = "go";
    // Recent and with a prompt, just like the first record, so only the standing sweep record can
    // be what keeps it out.
    records.push_back(record("swept", 60));
    records.back().lastUserPrompt = "gone";
    swept = {"swept"};
    // Activity does not help a record whose source is not supported.
    records.push_back(record("unsupported", 60, "no-such-agent"));
    records.back().lastUserPrompt = "x";

    store().restore().restoreSessions(records);

    std::set<std::string> restored;
    for (const auto& [id, card] : store().sessionMap()) restored.insert(id);
    EXPECT_EQ(restored, (std::set<std::string>{"recent", "live-thread", "codex-key"}));
    // Four Codex records are idle for 9000 seconds, and one reading has to serve them all.
    EXPECT_EQ(evidenceReads, 1) << "read once, and only for idle local Codex records";
    EXPECT_EQ(store().restore().codexTentativeRestores.count("codex-key"), 1u);
    EXPECT_EQ(store().restore().codexTentativeRestores.count("live-thread"), 0u);
    EXPECT_EQ(store().restore().codexTentativeRestores.at("codex-key"), now());
    // The order is that of the records passed in, not the sorted order of the ids.
    EXPECT_EQ(monitored, (std::vector<std::string>{"recent", "live-thread", "codex-key"}));
    EXPECT_EQ(titled, monitored);
    // The census is written once for the whole restore, not once for each card.
    EXPECT_EQ(censusWrites, 1);
}

TEST_F(RestoreTest, rebuildsTheCardFromTheSavedFields) {
    // Idle far too long to come back by activity; the failure reason is what admits it.
    PersistedSession failed = record("failed", 9000);
    failed.failureReason = "API error";
    failed.failureRecoveryHint = "retry";
    failed.lastUserPrompt = "do it";
    failed.lastAssistantMessage = "trying";
    // The saved process has ended, so the card must come back as a tombstone without a process id.
    failed.cliPid = reapedPid();
    failed.cliStartTime = now();
    PersistedSession cowork = record("cowork:abc", 60, "cowork");
    // The record holds an archive time without being archived and a fired time without a reminder
    // due. Both times are expected to be left behind, so that the card does not carry half a mark.
    cowork.archived = false;
    cowork.archivedAt = now();
    cowork.reminderFiredAt = now();
    cowork.manualRestPhase = "dormant";
    cowork.lastUserPrompt = "x";
    PersistedSession vm = record("cowork:vm", 60, "cowork");
    vm.lastUserPrompt = "x";
    vm.manualRestPhase = "Pending";

    store().restore().restoreSessions({failed, cowork, vm});

    const SessionSnapshot& f = store().sessionMap().at("failed");
    EXPECT_EQ(f.status, AgentActivity::needsInput);
    ASSERT_TRUE(f.failure.has_value());
    EXPECT_EQ(f.failure->reason, "API error");
    EXPECT_EQ(f.failure->recoveryHint, "retry");
    EXPECT_EQ(f.failure->occurredAt, failed.lastActivity) << "no saved time: the last activity";
    EXPECT_FALSE(f.failureAcknowledged);
    EXPECT_TRUE(f.isTombstone);
    EXPECT_EQ(f.cliPid, std::nullopt);
    // The two messages are rebuilt from the saved prompt and the saved reply, with the user's
    // first.
    ASSERT_EQ(f.recentMessages.size(), 2u);
    EXPECT_TRUE(f.recentMessages[0].isUser);
    EXPECT_EQ(f.recentMessages[1].text, "trying");

    const SessionSnapshot& c = store().sessionMap().at("cowork:abc");
    EXPECT_TRUE(c.coworkAuditDriven);
    EXPECT_EQ(c.archivedAt, std::nullopt);
    EXPECT_EQ(c.reminderFiredAt, std::nullopt);
    EXPECT_EQ(c.manualRestPhase, SessionRestPhase::dormant);
    // Nothing in the record says when the card entered its bucket, so its last activity stands in.
    EXPECT_EQ(c.enteredBucketAt, cowork.lastActivity);
    const SessionSnapshot& v = store().sessionMap().at("cowork:vm");
    EXPECT_FALSE(v.coworkAuditDriven);
    EXPECT_EQ(v.manualRestPhase, std::nullopt) << "the phase text is matched exactly";
}

TEST_F(RestoreTest, keepsTheSavedProcessOnlyWhenItIsTheSameLiveOne) {
    const std::int32_t self = ::getpid();
    const std::optional<TimePoint> started = getProcessStartTime(self);
    // Without a real start time the first case would be the same as the last one, so the test
    // stops here.
    ASSERT_TRUE(started);
    struct Case {
        const char* id;
        std::optional<TimePoint> startTime;
        bool kept;
    };
    // All three records name this running process, so only the start time decides. Five seconds
    // off means another process once had the number, and without a saved time nothing shows that
    // it is the same one.
    const std::vector<Case> cases = {
        {"same", started, true},
        {"reused", addingSeconds(*started, 5), false},
        {"no-start-time", std::nullopt, false},
    };
    std::vector<PersistedSession> records;
    for (const Case& c : cases) {
        records.push_back(record(c.id, 60));
        records.back().lastUserPrompt = "go";
        records.back().cliPid = self;
        records.back().cliStartTime = c.startTime;
    }
    store().restore().restoreSessions(records);
    for (const Case& c : cases) {
        // Losing the process does not cost the card its place; only the process id and start time
        // go, and they go together.
        ASSERT_TRUE(store().sessionMap().contains(c.id)) << c.id;
        const SessionSnapshot& card = store().sessionMap().at(c.id);
        EXPECT_EQ(card.cliPid.has_value(), c.kept) << c.id;
        EXPECT_EQ(card.cliStartTime.has_value(), c.kept) << c.id;
    }
}

TEST_F(RestoreTest, dropsAnEmptyIdleCardButKeepsACursorParentOfFoldedRows) {
    struct Case {
        const char* id;
        const char* source;
        std::function<void(PersistedSession&)> shape;
        bool kept;
    };
    // Every record is recent, so all pass admission and only their content decides. Closed
    // subagent ids keep a card whose source is cursor, but the same list on a claude card does
    // not.
    const std::vector<Case> cases = {
        {"empty", "claude", [](PersistedSession&) {}, false},
        {"prompted", "claude", [](PersistedSession& r) { r.lastUserPrompt = "hi"; }, true},
        {"parked", "claude", [](PersistedSession& r) { r.parked = true; }, true},
        {"reminded", "claude", [](PersistedSession& r) { r.reminderDueAt = TimePoint{}; }, true},
        {"archived", "claude", [](PersistedSession& r) { r.archived = true; }, true},
        {"cursor-parent", "cursor", [](PersistedSession& r) { r.closedSubagentIds = std::vector<std::string>{"a"}; }, true},
        {"cursor-empty", "cursor", [](PersistedSession&) {}, false},
        {"claude-with-closed", "claude",
         [](PersistedSession& r) { r.closedSubagentIds = std::vector<std::string>{"a"}; }, false},
    };
    std::vector<PersistedSession> records;
    for (const Case& c : cases) {
        records.push_back(record(c.id, 60, c.source));
        c.shape(records.back());
    }
    store().restore().restoreSessions(records);
    for (const Case& c : cases) EXPECT_EQ(store().sessionMap().contains(c.id), c.kept) << c.id;
}

TEST_F(RestoreTest, settlesCodexTerminalCards) {
    daemonThreads = {"hosted-thread"};
    // The hosted argument has three states: true and false are what the record saved, and nullopt
    // means it does not say. In that last case the daemon's thread list can still settle it.
    const auto codex = [&](const std::string& id, std::optional<bool> hosted) {
        PersistedSession saved = record(id, 60, "codex");
        saved.lastUserPrompt = "go";
        saved.tmuxPane = "%3";
        saved.codexDaemonHosted = hosted;
        // A live process with its true start time would pass the process check, so where the id is
        // missing later, it was dropped because the card is a Codex terminal card.
        saved.cliPid = ::getpid();
        saved.cliStartTime = getProcessStartTime(::getpid());
        return saved;
    };
    // The first two differ only in whether the daemon lists their thread: one becomes hosted and
    // loses its pane, the other stays undecided and keeps it. The last two already carry an
    // answer, and it stands although the daemon lists neither.
    std::vector<PersistedSession> records = {codex("hosted-thread", std::nullopt), codex("own-thread", std::nullopt),
                                             codex("saved-hosted", true), codex("saved-not", false)};
    PersistedSession desktop = codex("codexapp:t9", std::nullopt);
    records.push_back(desktop);
    store().restore().restoreSessions(records);

    const auto& cards = store().sessionMap();
    EXPECT_EQ(cards.at("hosted-thread").codexDaemonHosted, true);
    EXPECT_EQ(cards.at("hosted-thread").tmuxPane, std::nullopt) << "the daemon's client pane is not the card's";
    EXPECT_EQ(cards.at("own-thread").codexDaemonHosted, std::nullopt);
    EXPECT_EQ(cards.at("own-thread").tmuxPane, "%3");
    EXPECT_EQ(cards.at("saved-hosted").tmuxPane, std::nullopt);
    EXPECT_EQ(cards.at("saved-not").codexDaemonHosted, false);
    EXPECT_EQ(cards.at("saved-not").tmuxPane, "%3");
    for (const char* id : {"hosted-thread", "own-thread", "saved-hosted", "saved-not"}) {
        EXPECT_EQ(cards.at(id).cliPid, std::nullopt) << id << ": a terminal run is found again by its thread";
    }
    EXPECT_EQ(cards.at("codexapp:t9").cliPid, ::getpid()) << "the desktop app's card is no terminal card";
    // Five Codex records share a single reading of the daemon's threads.
    EXPECT_EQ(daemonReads, 1);
}

TEST_F(RestoreTest, leavesACardAlreadyKnownAndChoosesTheActiveCard) {
    // In the map before the restore begins, so the saved record with the same id must not
    // overwrite it.
    fixture.addCard("known").lastUserPrompt = "mine";
    PersistedSession again = record("known", 60);
    again.lastUserPrompt = "saved";
    PersistedSession b = record("b", 60);
    b.lastUserPrompt = "x";
    store().restore().restoreSessions({again, b});
    EXPECT_EQ(store().sessionMap().at("known").lastUserPrompt, "mine");
    // The id b sorts before known, although its record was passed second.
    EXPECT_EQ(store().activeSessionId(), "b") << "all idle: the first id in order";

    AppStateTestStore other;
    PersistedSession busy = record("z", 60);
    // A failure restores the card as needing input, so it is not idle and wins over a, which comes
    // first by id.
    busy.failureReason = "boom";
    PersistedSession idle = record("a", 60);
    idle.lastUserPrompt = "x";
    other.store->restore().restoreSessions({idle, busy});
    EXPECT_EQ(other.store->activeSessionId(), "z") << "a card that is not idle first";

    AppStateTestStore chosen;
    // This store holds no cards, yet the id chosen earlier stays: an empty restore does not clear
    // it.
    chosen.store->setActiveSessionId("elsewhere");
    chosen.store->restore().restoreSessions({});
    EXPECT_EQ(chosen.store->activeSessionId(), "elsewhere");
}

TEST_F(RestoreTest, mergesADesktopAppCardIntoItsThreadsCard) {
    // The part after the codexapp prefix is the thread's id, which pairs this card with the record
    // t1 below.
    PersistedSession app = record("codexapp:t1", 60, "codex");
    app.lastUserPrompt = "x";
    app.sessionTitle = "From the app";
    app.cwd = "/app";
    app.transcriptPath = "/r/t1.jsonl";
    app.parked = true;
    PersistedSession thread = record("t1", 60, "codex");
    thread.lastUserPrompt = "y";
    // The only text apart from the prompt that both records set. The title and the transcript path
    // exist on the app's card alone, so they fill gaps, while the folder must not be replaced.
    thread.cwd = "/thread";
    PersistedSession lonely = record("codexapp:t2", 60, "codex");
    lonely.lastUserPrompt = "z";
    store().restore().restoreSessions({app, thread, lonely});

    const auto& cards = store().sessionMap();
    EXPECT_FALSE(cards.contains("codexapp:t1"));
    ASSERT_TRUE(cards.contains("t1"));
    EXPECT_EQ(cards.at("t1").sessionTitle, "From the app");
    EXPECT_EQ(cards.at("t1").cwd, "/thread") << "the thread card keeps its own folder";
    EXPECT_EQ(cards.at("t1").transcriptPath, "/r/t1.jsonl");
    // Neither record saved a provider session id; the merged card is given the thread's.
    EXPECT_EQ(cards.at("t1").providerSessionId, "t1");
    EXPECT_TRUE(cards.at("t1").parked) << "the user's marks come along";
    EXPECT_TRUE(cards.contains("codexapp:t2")) << "no thread card: left as it is";
}

TEST_F(RestoreTest, rewritesTheFileWithTheRestoredCardsOnly) {
    std::filesystem::create_directories(SessionPersistence::directory());
    { std::ofstream(sessionsFile()) << "[]"; }
    PersistedSession kept = record("kept", 60);
    kept.lastUserPrompt = "hi";
    // The stale record is idle too long and carries no mark, so the rewrite removes it from the
    // disk as well.
    store().restore().restoreSessions({kept, record("stale", 9000)});
    // Read as soon as restoreSessions returns, so the save has to be finished by then and cannot
    // be left to a later event.
    std::ifstream in(sessionsFile());
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const std::optional<JSON> saved = JSONReading::parse(text);
    ASSERT_TRUE(saved && saved->is_array()) << text;
    ASSERT_EQ(saved->size(), 1u);
    EXPECT_EQ((*saved)[0]["sessionId"], "kept");
    // The mask keeps the read, write and execute bits of owner, group and others, so the owner's
    // read and write must be the only ones set. The file made above took its mode from the umask,
    // so the rewrite has to set it.
    EXPECT_EQ(std::filesystem::status(sessionsFile()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // An empty list still rewrites the file from the map.
    const testing::OwnedStore freshStore = testing::makeStore([this] { return fixture.now; });
    StoreCore& fresh = *freshStore;
    fresh.restore().restoreSessions({});
    std::ifstream again(sessionsFile());
    // The file held the kept card until now, so an empty list can only come from this second
    // restore.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "[]");
}

} // namespace
} // namespace torvel

namespace torvel {
namespace {

TEST_F(RestoreTest, foldsRestoredCursorSubagentCardsIntoTheirParentsCard) {
    const std::string parentId = "0a1b2c3d-0000-4000-8000-00000000abcd";
    PersistedSession parent = record("parent-card", 60, "cursor");
    // The parent's card id differs from its Cursor conversation id, so the fold has to find the
    // parent by this field.
    parent.providerSessionId = parentId;
    parent.lastUserPrompt = "build it";
    PersistedSession child = record("child-1", 30, "cursor");
    // With a prompt the child is not dropped as an empty card; if it is missing afterwards, the
    // fold took it.
    child.lastUserPrompt = "look around";
    // The folder above subagents is the parent's conversation id, and it is the only thing in the
    // child's record that points to the parent.
    child.transcriptPath = "/home/u/.cursor/projects/w/agent-transcripts/" + parentId + "/subagents/child-1.jsonl";
    store().restore().restoreSessions({parent, child});
    EXPECT_TRUE(store().sessionMap().contains("parent-card"));
    EXPECT_FALSE(store().sessionMap().contains("child-1")) << "a resting subagent card is withdrawn into its parent";

    std::ifstream file(sessionsFile());
    // The extra parentheses around the first argument keep this line from being read as the
    // declaration of a function.
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("parent-card"), std::string::npos);
    EXPECT_EQ(saved.find("child-1"), std::string::npos) << "the closing save follows the fold";
}

} // namespace
} // namespace torvel
