// The Cowork cards: local sessions from their audit logs (written with their times set) and the
// cloud tasks of the store's saved list.
#include "TorvelTests/ClaudeApp/ClaudeAppTestStore.h"
#include "Torvel/ClaudeApp/ClaudeApp.h"

#include "Torvel/ClaudeApp/ClaudeStoreReads.h"
#include "Torvel/ClaudeApp/CoworkCards.h"
#include "Torvel/ClaudeApp/SystemCoworkAuditProbe.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/StoreServices.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace torvel {
namespace {

using testing::ClaudeAppTestStore;
using testing::TemporaryFolder;

// Checks how Cowork cards are made, changed and removed, from two sources. Local sessions are
// audit logs written to a temporary folder, which the app reads through a shared static probe
// during a pass. Cloud tasks are put straight into the store's list before their own pass. The
// last test calls the probe directly to check which folders it lists. Ages are measured against a
// clock the tests control, so a log's modification time has to be set after its text is written.
const std::string init = R"({"type":"system","subtype":"init","model":"opus"})";
// Opens a permission ask for the named tool. The log is read in order: followed by the answered
// record and progress, the session works again, and another such record at the end makes it ask
// once more.
const std::string bash = R"({"type":"system","subtype":"permission_request","tool_name":"Bash"})";
const std::string answered = R"({"type":"system","subtype":"permission_response"})";
const std::string progress = R"({"type":"system","subtype":"status"})";
const std::string ended = R"({"type":"result","stop_reason":"end_turn","subtype":"success"})";
const std::string rateLimit = R"({"type":"rate_limit_event"})";

// Sets both access and modification time, to the nanosecond, so limits such as 600 against 601
// seconds can be tested without waiting. The ASSERT needs a function that returns void, and on
// failure it leaves only this helper, not the calling test.
void setModified(const std::string& path, TimePoint at) {
    const SecondsAndNanoseconds parts = splitSinceEpoch(at);
    const timespec times[2] = {{parts.seconds, parts.nanoseconds}, {parts.seconds, parts.nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Creates the parent folders first, since ofstream doesn't make them. An existing file is
// replaced, and the temporary stream closes at the end of the statement, so a time set afterwards
// isn't overwritten by a late flush.
void write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// The sessions folder of the desktop app, with one workspace.
class CoworkTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the folder already exists and `saved`
    // already holds the previous probe when the static one is replaced.
    CoworkTest() {
        ClaudeApp::coworkAuditProbe = std::make_shared<SystemCoworkAuditProbe>(root.path());
        // Counts the Cowork ask sound in the fixture's counter, so tests can tell a quiet ask from
        // one that chimes.
        fixture.store->services().soundPlayer.playCoworkAsk = [this] { ++fixture.askSounds; };
    }
    // The probe is static and would otherwise go on pointing at this test's folder in later tests.
    ~CoworkTest() override { ClaudeApp::coworkAuditProbe = saved; }

    std::string workspace() const { return root.path() + "/account/workspace"; }
    // Writes the session's audit log (and sidecar), modified `secondsAgo` before now.
    void session(const std::string& id, const std::vector<std::string>& lines, double secondsAgo = 0,
                 std::optional<std::string> sidecar = std::nullopt) {
        // The log is rewritten whole on each call, so a test passes the full history every time
        // and not just the new lines.
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        const std::string audit = workspace() + "/local_" + id + "/audit.jsonl";
        write(audit, text);
        setModified(audit, addingSeconds(fixture.now, -secondsAgo));
        // Without a sidecar argument nothing is written or deleted, so a sidecar from an earlier
        // call for the same id stays in place.
        if (sidecar) write(workspace() + "/local_" + id + ".json", *sidecar);
    }
    int pass(bool vmOpen = true) { return fixture.store->claudeApp().cowork().integrateCoworkAuditSessions(vmOpen); }
    // Dereferences the lookup unchecked, so call it only where the card is known to exist.
    const SessionSnapshot& card(const std::string& id) const { return *fixture.card("cowork:" + id); }

    TemporaryFolder root{"torvel-cowork-sessions"};
    std::shared_ptr<const CoworkAuditProbe> saved = ClaudeApp::coworkAuditProbe;
    ClaudeAppTestStore fixture;
};

// Follows one session through rewritten logs. The ask it is created with stays quiet on both
// passes. Once the log shows the ask answered and work resumed, a new Bash request chimes once,
// and its kind is recorded under the card's key.
TEST_F(CoworkTest, aLiveSessionIsACardThatAsksQuietlyFirstAndChimesOnceItHasWorked) {
    session("s1", {init, bash}, 0, R"({"title":"Sort the invoices","userSelectedFolders":["/tmp/a"],"model":"x"})");
    EXPECT_EQ(pass(), 1);
    ASSERT_TRUE(fixture.card("cowork:s1"));
    EXPECT_EQ(card("s1").status, AgentActivity::needsInput);
    EXPECT_EQ(card("s1").coworkTitle, "Sort the invoices");
    EXPECT_EQ(card("s1").coworkFolderPaths, std::vector<std::string>{"/tmp/a"});
    EXPECT_EQ(card("s1").model, "opus") << "the log's model over the sidecar's";
    EXPECT_EQ(card("s1").coworkPendingToolName, "Bash");
    pass();
    EXPECT_EQ(fixture.askSounds, 0) << "a card made asking, and asking still, is quiet";

    session("s1", {init, bash, answered, progress});
    pass();
    EXPECT_EQ(card("s1").status, AgentActivity::working);
    session("s1", {init, bash, answered, progress, bash});
    pass();
    EXPECT_EQ(fixture.askSounds, 1);
    EXPECT_EQ(fixture.cowork().coworkChimedAskKinds.at("cowork:s1"), std::set<PromptKind>{PromptKind::permission});

    // The rate-limit record sets an error on the card. The next log lacks that record, and the
    // pass clears the error again.
    session("s1", {init, progress, rateLimit});
    pass();
    ASSERT_TRUE(card("s1").lastTailError);
    EXPECT_EQ(card("s1").lastTailError->reason, "Cowork rate-limited");
    session("s1", {init, progress});
    pass();
    EXPECT_FALSE(card("s1").lastTailError);
}

// One pass is one store operation: the views hear of the cards it brought once, not once a card.
TEST_F(CoworkTest, aPassThatBringsSeveralSessionsAnnouncesTheCardsOnce) {
    session("s1", {init, bash});
    session("s2", {init, progress});
    session("s3", {init, ended});
    int announced = 0;
    QObject::connect(&fixture.appState(), &AppState::sessionsChanged, [&] { ++announced; });
    EXPECT_EQ(pass(), 3);
    EXPECT_EQ(announced, 1);
}

// Both logs end in progress and differ only in age: at 600 s the session still works, at 601 s the
// card rests and is marked interrupted.
TEST_F(CoworkTest, aWorkingLogUnwrittenForOverTenMinutesEndsItsTurnInterrupted) {
    session("s1", {init, progress}, 600);
    pass();
    EXPECT_EQ(card("s1").status, AgentActivity::working) << "600 s still counts as working";
    session("s1", {init, progress}, 601);
    pass();
    EXPECT_TRUE(card("s1").isAtRest());
    EXPECT_TRUE(card("s1").interrupted);
}

TEST_F(CoworkTest, aSessionThatIsGoneLeavesUnlessItsCardIsHeld) {
    struct Case {
        const char* name;
        bool vmOpen;
        bool coworkOn;
        std::function<void(SessionSnapshot&)> hold;
        // Whether the card is still there after the pass. The reminder flag below is checked only
        // when it is.
        bool stays;
        bool keepsReminder;
    };
    const auto reminder = [](SessionSnapshot& c) { c.reminderDueAt = addingSeconds(c.lastActivity, 600); };
    // What holds a card depends on the state of the host. With the VM open, parking, done by hand,
    // a reminder or archiving each keep it. With the VM closed a reminder still does, but parking
    // doesn't. With Cowork off a reminder no longer holds, and an archived card stays but loses
    // its reminder.
    const std::vector<Case> cases = {
        {"VM open, unheld", true, true, [](SessionSnapshot&) {}, false, false},
        {"VM open, parked", true, true, [](SessionSnapshot& c) { c.parked = true; }, true, false},
        {"VM open, done by hand", true, true, [](SessionSnapshot& c) { c.manuallyDone = true; }, true, false},
        {"VM open, a reminder", true, true, reminder, true, true},
        {"VM open, archived", true, true, [](SessionSnapshot& c) { c.archived = true; }, true, false},
        {"VM closed, parked", false, true, [](SessionSnapshot& c) { c.parked = true; }, false, false},
        {"VM closed, a reminder", false, true, reminder, true, true},
        {"Cowork off, a reminder", false, false, reminder, false, false},
        {"Cowork off, archived with a reminder",
         false, false, [&](SessionSnapshot& c) { c.archived = true; reminder(c); }, true, false},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so no card or setting carries over. No log is written
        // anywhere in this test, so the probe finds nothing and the card's session counts as gone.
        ClaudeAppTestStore local;
        // The source has to be set by hand, since the card is added directly and not brought in by
        // a pass.
        local.addCard("cowork:gone").source = "cowork";
        c.hold(local.store->sessions().at("cowork:gone"));
        local.setSource("cowork", c.coworkOn);
        local.store->claudeApp().cowork().integrateCoworkAuditSessions(c.vmOpen);
        const SessionSnapshot* left = local.card("cowork:gone");
        EXPECT_EQ(left != nullptr, c.stays) << c.name;
        if (left) {
            EXPECT_EQ(left->reminderIsSet(), c.keepsReminder) << c.name;
        }
    }
}

TEST_F(CoworkTest, withTheVMClosedAWorkingCardWithAReminderIsToldItsHostWentAndThePlaceholderIsLeftAlone) {
    session("s1", {init, progress});
    pass();
    // Set after the first pass has made the card. The reminder is what lets it outlast the closed
    // VM, so the test can see that it stops working.
    fixture.store->sessions().at("cowork:s1").reminderDueAt = addingSeconds(fixture.now, 600);
    fixture.addCard("cowork:vm").source = "cowork";
    fixture.addCard("cowork:cse_task").source = "cowork";
    // Three cards outlive this pass but it returns 2, so the `cowork:vm` placeholder isn't
    // counted.
    EXPECT_EQ(pass(false), 2) << "the task card and the kept local card count";
    EXPECT_NE(card("s1").status, AgentActivity::working);
    EXPECT_TRUE(fixture.card("cowork:vm"));
    EXPECT_TRUE(fixture.card("cowork:cse_task"));
}

// Leaves the fetched, activity and creation times unset. Each test fills in just the times its
// case depends on.
CoworkCloudTask task(std::string id, std::optional<CoworkCloudTask::LiveStatus> status) {
    CoworkCloudTask made;
    made.sessionId = std::move(id);
    made.liveStatus = status;
    made.title = "Cloud task";
    made.model = "sonnet";
    return made;
}

class CoworkCloudTest : public ::testing::Test {
protected:
    // The cloud list is kept only while the desktop app runs; once that is switched off, a pass
    // empties it.
    CoworkCloudTest() { fixture.store->setClaudeDesktopRunning(true); }
    // Replaces the whole list, so a task left out of the argument counts as having left it.
    void pass(std::vector<CoworkCloudTask> tasks) {
        fixture.cowork().coworkCloudTasks = std::move(tasks);
        fixture.store->claudeApp().cowork().integrateCoworkCloudTasks(fixture.now);
    }
    const SessionSnapshot* card(const std::string& id) const { return fixture.card("cowork:" + id); }

    ClaudeAppTestStore fixture;
};

TEST_F(CoworkCloudTest, eachTaskIsACardByItsStatusAndTimes) {
    using S = CoworkCloudTask::LiveStatus;
    const TimePoint now = fixture.now;
    struct Case {
        const char* name;
        CoworkCloudTask task;
        std::optional<AgentActivity> status;  // none: no card
    };
    // Takes the task by value, lets the callback change that copy and returns it, so each row can
    // build its task in a single expression.
    const auto with = [](CoworkCloudTask t, auto change) {
        change(t);
        return t;
    };
    // An awaiting task asks whatever its age. A running one works while its fetch is at most 600 s
    // old; after that it is treated like an idle task, which needs activity less than 1800 s ago.
    // So a fetch 601 s old gives a resting card with activity 100 s ago and no card with activity
    // 2000 s ago. Without an activity time, the creation time is used. No status, or archived,
    // gives no card.
    const std::vector<Case> cases = {
        {"awaiting a day later still asks",
         with(task("cse_a", S::awaiting), [&](auto& t) { t.lastActivityAt = addingSeconds(now, -86400); }),
         AgentActivity::needsInput},
        {"running, fetched 600 s ago", with(task("cse_b", S::running), [&](auto& t) { t.fetchedAt = addingSeconds(now, -600); }),
         AgentActivity::working},
        {"running, fetched 601 s ago, active 100 s ago",
         with(task("cse_c", S::running), [&](auto& t) {
             t.fetchedAt = addingSeconds(now, -601);
             t.lastActivityAt = addingSeconds(now, -100);
         }),
         AgentActivity::idle},
        {"running, fetched 601 s ago, active 2000 s ago",
         with(task("cse_d", S::running), [&](auto& t) {
             t.fetchedAt = addingSeconds(now, -601);
             t.lastActivityAt = addingSeconds(now, -2000);
         }),
         std::nullopt},
        {"running without times, created 100 s ago",
         with(task("cse_e", S::running), [&](auto& t) { t.createdAt = addingSeconds(now, -100); }), AgentActivity::idle},
        {"idle, active 1799 s ago", with(task("cse_f", S::idle), [&](auto& t) { t.lastActivityAt = addingSeconds(now, -1799); }),
         AgentActivity::idle},
        {"idle, active 1800 s ago", with(task("cse_g", S::idle), [&](auto& t) { t.lastActivityAt = addingSeconds(now, -1800); }),
         std::nullopt},
        {"no status, recent", with(task("cse_h", std::nullopt), [&](auto& t) { t.lastActivityAt = now; }), std::nullopt},
        {"archived", with(task("cse_i", S::awaiting), [](auto& t) { t.isArchived = true; }), std::nullopt},
    };
    // All rows go through a single pass, because a pass per row would drop the cards of the rows
    // before it. That is why each task needs its own id.
    std::vector<CoworkCloudTask> all;
    for (const Case& c : cases) all.push_back(c.task);
    pass(all);
    for (const Case& c : cases) {
        const SessionSnapshot* made = card(c.task.sessionId);
        // Must be an ASSERT that compares presence both ways: a row that expects no card skips the
        // checks below, and a card that is missing would otherwise be dereferenced.
        ASSERT_EQ(made != nullptr, c.status.has_value()) << c.name;
        if (!made) continue;
        // Rest is checked through isAtRest, not by comparing the status with idle.
        if (c.status == AgentActivity::idle) {
            EXPECT_TRUE(made->isAtRest()) << c.name;
        }
        else EXPECT_EQ(made->status, *c.status) << c.name;
        EXPECT_EQ(made->coworkTitle, "Cloud task") << c.name;
        EXPECT_EQ(made->model, "sonnet") << c.name;
        EXPECT_TRUE(made->coworkFolderPaths.empty()) << c.name;
    }
    EXPECT_EQ(fixture.askSounds, 0) << "cards made asking are quiet";
    EXPECT_EQ(fixture.store->claudeApp().claudechatPermissionAnswerHintKey("cowork:cse_a"), "claudechat_permission_answer_hint");
}

TEST_F(CoworkCloudTest, anExistingCardChimesWhenItsTaskStartsAwaitingAndItsAttachedChatIsRecorded) {
    using S = CoworkCloudTask::LiveStatus;
    CoworkCloudTask running = task("cse_a", S::running);
    // Fetched right now, so the running status counts as current and the card starts out working.
    running.fetchedAt = fixture.now;
    running.attachedChatId = "chat-1";
    pass({running});
    EXPECT_EQ(fixture.cowork().coworkCloudAttachedChats, (std::map<std::string, std::string>{{"cowork:cse_a", "chat-1"}}));
    // Keeps the id, so the second pass changes the existing card instead of making one. That is
    // what makes the ask chime, unlike the cards made asking in the test above.
    CoworkCloudTask awaiting = running;
    awaiting.liveStatus = S::awaiting;
    pass({awaiting});
    EXPECT_EQ(card("cse_a")->status, AgentActivity::needsInput);
    EXPECT_EQ(fixture.askSounds, 1);

    // A task that left the list: its unheld card goes, and so does its chat's mapping.
    pass({});
    EXPECT_FALSE(card("cse_a"));
    EXPECT_TRUE(fixture.cowork().coworkCloudAttachedChats.empty());
}

// Two working cards, one held by a reminder and one by parking, go through the desktop app
// quitting. Only the reminder still holds then, and the card it keeps no longer works.
TEST_F(CoworkCloudTest, whenTheDesktopAppQuitsTheListEmptiesAndHeldCardsRest) {
    using S = CoworkCloudTask::LiveStatus;
    CoworkCloudTask running = task("cse_a", S::running);
    running.fetchedAt = fixture.now;
    CoworkCloudTask parked = task("cse_b", S::running);
    parked.fetchedAt = fixture.now;
    pass({running, parked});
    fixture.store->sessions().at("cowork:cse_a").reminderDueAt = addingSeconds(fixture.now, 600);
    fixture.store->sessions().at("cowork:cse_b").parked = true;
    // Both consumers are set, so the check below shows that only the cloud one is removed and
    // reading for chats goes on.
    fixture.reads().claudeStoreReadConsumers = ClaudeStoreReadConsumers::chats() | ClaudeStoreReadConsumers::coworkCloud();

    fixture.store->setClaudeDesktopRunning(false);
    // Called directly, because pass() would overwrite the list and hide whether the quit empties
    // it.
    fixture.store->claudeApp().cowork().integrateCoworkCloudTasks(fixture.now);
    EXPECT_TRUE(fixture.cowork().coworkCloudTasks.empty());
    EXPECT_EQ(fixture.reads().claudeStoreReadConsumers, ClaudeStoreReadConsumers::chats());
    ASSERT_TRUE(card("cse_a")) << "its reminder keeps it";
    EXPECT_NE(card("cse_a")->status, AgentActivity::working) << "but its host is gone";
    EXPECT_FALSE(card("cse_b")) << "parked holds only while the list can be read";

    // Cowork off: the archived card keeps its place and loses its reminder.
    fixture.store->sessions().at("cowork:cse_a").archived = true;
    fixture.setSource("cowork", false);
    fixture.store->claudeApp().cowork().integrateCoworkCloudTasks(fixture.now);
    ASSERT_TRUE(card("cse_a"));
    EXPECT_FALSE(card("cse_a")->reminderIsSet());
}

TEST_F(CoworkCloudTest, identicalReadingsLogOneLine) {
    fixture.cowork().noteCoworkCloudSummary(CoworkCloudReading::silent());
    fixture.cowork().noteCoworkCloudSummary(CoworkCloudReading::silent());
    // Comparing the whole vector checks both the wording and that the second, identical reading
    // added no line.
    EXPECT_EQ(fixture.coworkLines, std::vector<std::string>{"cloud tasks read: list=unreadable"});
}

// Builds a folder tree with sessions that should be listed next to near misses, and compares the
// result in order. The clock is a fixed time, so the ages are exact.
TEST(SystemCoworkAuditProbe, listsTheLiveSessionsOfEveryWorkspaceAndItsAgentFolder) {
    const TemporaryFolder root("torvel-cowork-probe");
    const TimePoint now = timePointFromSecondsSince1970(1'738'314'300);
    const std::string uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const auto audit = [&](const std::string& path, double secondsAgo) {
        write(path, "{}\n");
        setModified(path, addingSeconds(now, -secondsAgo));
    };
    const std::string b = root.path() + "/A/B";
    // The sidecar beside a short folder that holds the log.
    write(b + "/local_" + uuid + ".json", "{}");
    audit(b + "/0f8fad5b/audit.jsonl", 10);
    // A session folder without a log shadows the short folder.
    write(b + "/local_11111111-2222-3333-4444-555555555555/other", "");
    audit(b + "/11111111/audit.jsonl", 10);
    // An upper-case uuid gets no short folder.
    write(b + "/local_AAAAAAAA-2222-3333-4444-555555555555.json", "{}");
    audit(b + "/AAAAAAAA/audit.jsonl", 10);
    // The limit is exclusive: a log 1799 s old is live, one 1800 s old is not.
    audit(b + "/local_fresh/audit.jsonl", 1799);
    audit(b + "/local_stale/audit.jsonl", 1800);
    // Nothing follows the `local_` prefix in either name, so there is no session id to list.
    write(b + "/local_", "");
    write(b + "/local_.json", "");
    // Has the same id as the session in the workspace itself. Both are expected, so the probe
    // doesn't merge sessions by id.
    audit(b + "/agent/local_fresh/audit.jsonl", 5);
    // The logs from here on are fresh but sit at the wrong depth: in the root, one level below it,
    // and in a folder under `agent`. None of them is expected in the result.
    audit(root.path() + "/local_top/audit.jsonl", 5);
    audit(root.path() + "/A/local_middle/audit.jsonl", 5);
    audit(b + "/agent/deeper/local_deep/audit.jsonl", 5);

    const std::vector<CoworkAuditSessionHandle> found = SystemCoworkAuditProbe(root.path()).liveAuditSessions(now);
    std::vector<std::pair<std::string, std::string>> seen;
    for (const CoworkAuditSessionHandle& handle : found) seen.emplace_back(handle.sessionUUID, handle.auditPath);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {uuid, b + "/0f8fad5b/audit.jsonl"},
        {"fresh", b + "/local_fresh/audit.jsonl"},
        {"fresh", b + "/agent/local_fresh/audit.jsonl"},
    };
    EXPECT_EQ(seen, expected);
    // Stops the test here if the list is empty, because front() on an empty vector is undefined.
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().sidecarPath, b + "/local_" + uuid + ".json");
    EXPECT_EQ(found.front().modifiedAt, addingSeconds(now, -10));

    EXPECT_EQ(SystemCoworkAuditProbe::shortFolderName(uuid), "0f8fad5b");
    EXPECT_FALSE(SystemCoworkAuditProbe::shortFolderName("0F8FAD5B-d9cb-469f-a165-70867728950e"));
    EXPECT_FALSE(SystemCoworkAuditProbe::shortFolderName("0f8fad5b-d9cb-469f-a165"));
    // Has 36 characters and four dashes like a proper uuid, but the dashes are in the wrong
    // places, so checking length and dash count alone would let it through.
    EXPECT_FALSE(SystemCoworkAuditProbe::shortFolderName("0f8fad5bd9cb-469f-a165-70867728950e-"));
}

} // namespace
} // namespace torvel
