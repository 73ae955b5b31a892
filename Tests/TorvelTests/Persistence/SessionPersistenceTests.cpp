/*
 * Saves session cards to sessions.json under a temporary home and checks the text on disk as well
 * as what load makes of it. A card passes through a conversion that leaves out what need not be
 * kept, then through JSON into a file only its owner can read, and back as a record. Loading saves
 * what it can from a damaged file and keeps a copy aside, named by the clock it is given. The
 * fixture redirects process-wide state, so each test must end with it put back.
 */
#include "Torvel/Persistence/SessionPersistence.h"

#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sys/stat.h>

namespace torvel {
namespace {

TimePoint at(double seconds) { return timePointFromSecondsSince1970(seconds); }

// 2025-03-01T09:15:02Z
constexpr double base = 1740820502;

// One clock that does not move. Fresh cards and load() share it, so dates and the names of kept
// copies can be written out exactly in the checks.
const TorvelClock& fixedClock() {
    static const TorvelClock clock([] { return at(base); });
    return clock;
}

SessionSnapshot freshSnapshot() { return SessionSnapshot(at(base), fixedClock()); }

// The home, the settings and the log pointed at a temporary folder, put back when it goes.
class SessionPersistenceTest : public ::testing::Test {
protected:
    // The current home, settings and log sink are read before each is replaced, since TearDown has
    // only these copies to put back. The home folder is created, but not the .torvel folder in it:
    // the tests of save rely on it being absent.
    void SetUp() override {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
        std::filesystem::create_directories(folder + "/home");
        savedHome = TorvelHome::current();
        TorvelHome::setCurrent(TorvelHome(folder + "/home"));
        savedSettings = SettingsStore::defaultsOverride();
        settings = UserDefaults::atFilePath(folder + "/settings.json");
        SettingsStore::setDefaultsOverride(settings);
        savedSink = Log::installSink(logSink);
    }

    void TearDown() override {
        // Cleared here and not only in the tests that set it, so a test that stops early at a
        // failed assertion cannot send the next test's files elsewhere.
        SessionPersistence::setDefaultDirectoryOverride(std::nullopt);
        Log::installSink(savedSink);
        SettingsStore::setDefaultsOverride(savedSettings);
        TorvelHome::setCurrent(savedHome);
    }

    std::string sessionsFolder() const { return folder + "/home/.torvel"; }
    std::string sessionsFile() const { return sessionsFolder() + "/sessions.json"; }

    // A missing file and an empty one both give an empty string, so a test that cares about the
    // difference checks for the file itself.
    std::string fileText(const std::string& path) const {
        const auto bytes = FileContents::read(path);
        return bytes ? std::string(asStringView(*bytes)) : std::string();
    }

    // Creates the folders on the way, so a test can plant a file before any save has made the
    // folder. Binary mode keeps the bytes as given, which the damaged-file cases need.
    void writeFile(const std::string& path, std::string_view text) const {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Text that does not parse gives a null value; is_array() then fails in the caller, so nothing
    // is thrown here.
    JSON savedDocument() const { return JSONReading::parse(fileText(sessionsFile())).value_or(JSON()); }

    // The one saved element of a store holding only `snapshot`.
    JSON savedElement(const SessionSnapshot& snapshot, const SessionPersistence::DraftsBySession& drafts = {}) {
        SessionPersistence::save({{"s1", snapshot}}, drafts);
        const JSON document = savedDocument();
        if (!document.is_array() || document.size() != 1) return JSON();
        return document[0];
    }

    // The error code keeps a missing folder from throwing; it gives an empty list instead. Names
    // are sorted because a directory is listed in no fixed order.
    std::vector<std::string> entries(const std::string& path) const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared before the other members and so destroyed after them; the folder is still there
    // while they go.
    torvel::testing::TemporaryFolder temporary{"torvel-sessions"};
    std::string folder;
    std::shared_ptr<UserDefaults> settings;
    std::shared_ptr<RecordingLogSink> logSink = std::make_shared<RecordingLogSink>();

private:
    // The initial value is only a placeholder until SetUp stores the real one, so the member can
    // be made before the home is known.
    TorvelHome savedHome{"/"};
    std::shared_ptr<UserDefaults> savedSettings;
    std::shared_ptr<LogSink> savedSink;
};

// Starts with one batch and begins a second with a stamp, so the saved progress holds more than
// its starting state.
SubagentProgress sampleProgress() {
    SubagentProgress progress(ProgressScope::conversation, "batch-1");
    progress.beginBatch("batch-2", ProgressStamp{"hook", 4, "fact-4", at(base - 30)});
    return progress;
}

DoneActivityFrontier sampleFrontier() {
    DoneActivityFrontier frontier(7, {{"claude:e1", 3}});
    frontier.decisionAt = at(base - 90);
    frontier.clockDomain = "local";
    return frontier;
}

// A card in which every saved field holds a value, so each must survive the file.
SessionSnapshot fullSnapshot() {
    SessionSnapshot s = freshSnapshot();
    s.cwd = "/work/app";
    // This source is one that saves an archived app title; with "claude" the title set further
    // down would not be written.
    s.source = "claudechat";
    s.model = "model-7";
    s.sessionTitle = "Provider title";
    s.sessionTitleSource = SessionTitleSource::claudeAiTitle;
    s.providerSessionId = "provider-1";
    // Quotes, a backslash and a line break must be escaped in the file and come back unchanged.
    // The line break also makes the later check that the text holds none worth having.
    s.lastUserPrompt = "please \"quote\" and \\ this\nline";
    s.lastAssistantMessage = "done — ✓";
    s.termApp = "kitty";
    s.itermSessionId = "w0t0p0";
    s.ttyPath = "/dev/pts/3";
    s.kittyWindowId = "12";
    s.tmuxPane = "%4";
    s.tmuxClientTty = "/dev/pts/9";
    s.tmuxEnv = "/tmp/tmux-1000/default,123,0";
    s.termBundleId = "net.kovidgoyal.kitty";
    s.cmuxSurfaceId = "surface-1";
    s.cmuxWorkspaceId = "workspace-1";
    s.zellijPaneId = "2";
    s.zellijSessionName = "zs";
    s.weztermPaneId = "5";
    // The lowest signed 32-bit value. It is written as a difference because 2147483648 does not
    // fit in an int before the minus is applied.
    s.cliPid = -2147483647 - 1;
    s.cliStartTime = at(base - 3600);
    s.startTime = at(base - 7200);
    s.lastActivity = at(base - 60);
    s.transcriptPath = "/home/u/.claude/projects/x/s1.jsonl";
    // Given out of order on purpose: the record is expected to list the ids sorted.
    s.closedSubagentIds = {"sub-b", "sub-a"};
    s.capturedEnvironment = {{"TMUX_PANE", "%4"}, {"TERM_PROGRAM", "kitty"}};
    s.entrypoint = "cli";
    s.failure = FailureInfo{"API error", "Try again", at(base - 120)};
    s.turnEndSeen = true;
    s.interrupted = true;
    s.manuallyDone = true;
    s.sealVetoed = true;
    s.subagentProgress = sampleProgress();
    s.projectAssociation = ProjectAssociation{
        "conversation-1", ProjectMatch{"app", AffinityStrength::commonRepository},
        {ProjectPathIdentity{"local", "vol-1", "/work/app"}}, "project:local", true};
    s.doneActivityFrontier = sampleFrontier();
    s.monitorTaskIds = {"m2", "m1"};
    // The middle task uses the constructor without a task id, so it must be missing from the saved
    // ledger, while the two around it stay in their order.
    s.backgroundTasks = {BackgroundTask("tool-1", std::string("bg-1"), "npm test", at(base - 600), false, false, true),
                         BackgroundTask("tool-2", "no id yet", at(base - 500), false, false, false),
                         BackgroundTask("tool-3", std::string("bg-3"), "build", at(base - 400), true, true, false)};
    // The time given here is what must come back as runningSince, because the card is working in
    // the background.
    s.setStatus(AgentActivity::workingBackground, at(base - 300));
    s.parked = true;
    s.reminderDueAt = at(base + 3600);
    s.reminderFiredAt = at(base + 3601);
    s.manualRestPhase = SessionRestPhase::dormant;
    s.archived = true;
    s.archivedAt = at(base - 10);
    s.archivedByTidy = true;
    // The tab and the runs of spaces test the title cleaning. Tabs are dropped as controls while
    // spaces are collapsed, so the first two words end up joined.
    s.claudechatTitle = "  Plan\tthe   release  ";
    s.limitStall = LimitStall::make("rate_limit", "Limit reached", "5-hour", at(base - 200), LimitStall::Source::stopFailure);
    s.serverWait = ServerWait::make("server_error", "Overloaded", at(base - 190), ServerWait::Source::transcript);
    s.lastRealInteractionAt = at(base - 70);
    s.reappearedAt = at(base - 50);
    s.lastStirAt = at(base - 40);
    s.claudeStore = "/home/u/.claude";
    // The e-mail address is there to be left out: the saved observation has room for the account,
    // the store and the time only.
    s.accountFirst = SessionAccountObservation{"acct-1", "/home/u/.claude", at(base - 5000), "first@example.com"};
    s.accountLatest = SessionAccountObservation{"acct-2", "/home/u/.claude-work", at(base - 100), "latest@example.com"};
    s.accountSignedOut = true;
    s.codexAppBundleIsProcessGuess = true;
    s.codexAppHookProvenance = true;
    // One variable that is kept and one that is not, so the filter on the inherited environment
    // has something to do.
    s.inheritedEnvironment = {{"ZELLIJ_PANE_ID", "2"}, {"HOME", "/home/u"}};
    s.inheritedEnvironmentIsProcessGuess = true;
    // A card known only from the agent list is saved if it holds more than that listing; the
    // reminder set above is enough. The gone mark further down is written only because this flag
    // is set.
    s.claudeAgentListOnly = true;
    s.claudeAgentListIdentity = ClaudeAgentList::Identity{"default", "s1", "bg", 4242, at(base - 3000)};
    s.claudeAgentListGone = true;
    s.codexParentThreadId = "thread-parent";
    s.coworkAuditDriven = true;
    // Left at false on purpose: this value has three states, and false must be in the file instead
    // of being dropped like the plain flags.
    s.codexDaemonHosted = false;
    s.codexOriginator = "codex_cli_rs";
    s.declaredDone = true;
    return s;
}

// What `fullSnapshot()` must read back as, written out field by field.
PersistedSession expectedFullRecord(const SessionPromptDrafts& drafts) {
    PersistedSession r;
    r.sessionId = "s1";
    r.cwd = "/work/app";
    r.source = "claudechat";
    r.model = "model-7";
    r.sessionTitle = "Provider title";
    r.sessionTitleSource = SessionTitleSource::claudeAiTitle;
    r.providerSessionId = "provider-1";
    r.lastUserPrompt = "please \"quote\" and \\ this\nline";
    r.lastAssistantMessage = "done — ✓";
    r.termApp = "kitty";
    r.itermSessionId = "w0t0p0";
    r.ttyPath = "/dev/pts/3";
    r.kittyWindowId = "12";
    r.tmuxPane = "%4";
    r.tmuxClientTty = "/dev/pts/9";
    r.tmuxEnv = "/tmp/tmux-1000/default,123,0";
    r.termBundleId = "net.kovidgoyal.kitty";
    r.cmuxSurfaceId = "surface-1";
    r.cmuxWorkspaceId = "workspace-1";
    r.zellijPaneId = "2";
    r.zellijSessionName = "zs";
    r.weztermPaneId = "5";
    r.cliPid = -2147483647 - 1;
    r.cliStartTime = at(base - 3600);
    r.startTime = at(base - 7200);
    r.lastActivity = at(base - 60);
    r.transcriptPath = "/home/u/.claude/projects/x/s1.jsonl";
    // Sorted, whatever order the card held them in, so the same set gives the same text on each
    // save.
    r.closedSubagentIds = std::vector<std::string>{"sub-a", "sub-b"};
    r.capturedEnvironment = std::map<std::string, std::string>{{"TERM_PROGRAM", "kitty"}, {"TMUX_PANE", "%4"}};
    r.entrypoint = "cli";
    // The card's one failure value is spread over three fields of the record: the reason, the hint
    // and the time.
    r.failureReason = "API error";
    r.failureRecoveryHint = "Try again";
    r.failureOccurredAt = at(base - 120);
    r.promptDrafts = drafts;
    r.turnEndSeen = true;
    r.interrupted = true;
    r.manuallyDone = true;
    r.sealVetoed = true;
    r.subagentProgress = sampleProgress();
    r.projectAssociation = ProjectAssociation{
        "conversation-1", ProjectMatch{"app", AffinityStrength::commonRepository},
        {ProjectPathIdentity{"local", "vol-1", "/work/app"}}, "project:local", true};
    r.doneActivityFrontier = sampleFrontier();
    r.monitorTaskIds = std::vector<std::string>{"m1", "m2"};
    // The ledger keeps the two tasks that have their own id, with the monitor flag of the first;
    // the description "npm test" has no place in it.
    r.backgroundLedger = std::vector<PersistedBackgroundTask>{{"tool-1", "bg-1", at(base - 600), true},
                                                              {"tool-3", "bg-3", at(base - 400), false}};
    r.runningSince = at(base - 300);
    r.parked = true;
    r.reminderDueAt = at(base + 3600);
    r.reminderFiredAt = at(base + 3601);
    r.manualRestPhase = "dormant";
    r.archived = true;
    r.archivedAt = at(base - 10);
    r.archivedByTidy = true;
    // The title cleaner drops the tab between the first two words as the control it is.
    r.archivedAppTitle = "Planthe release";
    r.limitStall = LimitStall::make("rate_limit", "Limit reached", "5-hour", at(base - 200), LimitStall::Source::stopFailure);
    r.serverWait = ServerWait::make("server_error", "Overloaded", at(base - 190), ServerWait::Source::transcript);
    r.lastRealInteractionAt = at(base - 70);
    r.reappearedAt = at(base - 50);
    r.lastStirAt = at(base - 40);
    r.claudeStore = "/home/u/.claude";
    r.accountFirst = PersistedAccountObservation{"acct-1", "/home/u/.claude", at(base - 5000)};
    r.accountLatest = PersistedAccountObservation{"acct-2", "/home/u/.claude-work", at(base - 100)};
    r.accountSignedOut = true;
    r.codexAppBundleIsProcessGuess = true;
    r.codexAppHookProvenance = true;
    // HOME was in the card's environment too, but only variables on the kept list reach the file.
    r.inheritedEnvironment = std::map<std::string, std::string>{{"ZELLIJ_PANE_ID", "2"}};
    r.inheritedEnvironmentIsProcessGuess = true;
    r.claudeAgentListOnly = true;
    r.claudeAgentListIdentity = ClaudeAgentList::Identity{"default", "s1", "bg", 4242, at(base - 3000)};
    r.claudeAgentListGone = true;
    r.codexParentThreadId = "thread-parent";
    r.coworkAuditDriven = true;
    r.codexDaemonHosted = false;
    r.codexOriginator = "codex_cli_rs";
    r.declaredDone = true;
    return r;
}

TEST_F(SessionPersistenceTest, fullCardSurvivesSaveAndLoadWithEveryField) {
    const SessionPromptDrafts drafts = {{"question:tool:t1", PromptDraft{"half an answer", {{"0", "Yes"}}, 1}}};
    // The drafts under "other" belong to no card in the save, so they must not create an element;
    // the size check below would show it.
    SessionPersistence::save({{"s1", fullSnapshot()}}, {{"s1", drafts}, {"other", drafts}});

    const std::vector<PersistedSession> loaded = SessionPersistence::load(fixedClock());
    ASSERT_EQ(loaded.size(), 1u);
    const PersistedSession expected = expectedFullRecord(drafts);
    // Compared as JSON first, so that a failure prints readable values; the next line then
    // compares the records themselves, which also covers a field that toJSON() left out.
    EXPECT_EQ(loaded[0].toJSON(), expected.toJSON());
    EXPECT_EQ(loaded[0], expected);

    const JSON element = savedDocument()[0];
    // The number of top-level keys for a card with every saved field set. It changes when a saved
    // field is added or dropped, a reminder to extend the two full records above.
    EXPECT_EQ(element.size(), 73u) << element.dump();
    // Searches the whole text, not the account fields alone, so an address that got in by another
    // field would be found too.
    EXPECT_FALSE(fileText(sessionsFile()).find("example.com") != std::string::npos) << "e-mail reached the file";
    EXPECT_EQ(element["accountFirst"].size(), 3u);
}

TEST_F(SessionPersistenceTest, freshCardWritesOnlyTheRequiredKeys) {
    const JSON element = savedElement(freshSnapshot());
    std::set<std::string> keys;
    for (auto it = element.begin(); it != element.end(); ++it) keys.insert(it.key());
    // Compares the exact set, so a default value that starts to be written fails here. A card with
    // nothing set costs four keys in the file.
    EXPECT_EQ(keys, (std::set<std::string>{"sessionId", "source", "startTime", "lastActivity"}));
    EXPECT_EQ(element["sessionId"], "s1");
    EXPECT_EQ(element["source"], "claude");
}

TEST_F(SessionPersistenceTest, documentIsACompactArrayWithoutNullsAndWithWholeSecondDates) {
    SessionSnapshot card = fullSnapshot();
    // Fractions are cut downwards, not rounded: 0.75 seconds past 09:15:02 is still written as
    // :02, and 0.25 seconds before it as :01.
    card.startTime = at(base + 0.75);
    card.lastActivity = at(base - 0.25);
    SessionPersistence::save({{"s1", card}, {"s2", freshSnapshot()}}, {});

    const std::string text = fileText(sessionsFile());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // A formatted document would have a space after each colon. The check works on the raw text
    // because no value of these cards holds a colon followed by a space.
    EXPECT_EQ(text.find(": "), std::string::npos);
    const JSON document = savedDocument();
    ASSERT_TRUE(document.is_array());
    ASSERT_EQ(document.size(), 2u);

    // A std::function, because the lambda has to call itself through a name it can capture. It
    // goes into objects and arrays at every depth and passes the path along, so a failure tells
    // where the null is.
    std::function<void(const JSON&, const std::string&)> walk = [&](const JSON& value, const std::string& where) {
        EXPECT_FALSE(value.is_null()) << where;
        if (value.is_structured()) {
            for (auto it = value.begin(); it != value.end(); ++it) walk(it.value(), where + "/" + (value.is_object() ? it.key() : "[]"));
        }
    };
    walk(document, "");

    EXPECT_EQ(document[0]["startTime"], "2025-03-01T09:15:02Z");
    EXPECT_EQ(document[0]["lastActivity"], "2025-03-01T09:15:01Z");
    // The stall was 200 seconds, or 3 minutes 20, before 09:15:02, and the task started 600
    // seconds before it. Nested dates thus follow the same whole-second form as the top-level
    // ones.
    EXPECT_EQ(document[0]["limitStall"]["occurredAt"], "2025-03-01T09:11:42Z");
    EXPECT_EQ(document[0]["backgroundLedger"][0]["startedAt"], "2025-03-01T09:05:02Z");

    const std::vector<PersistedSession> loaded = SessionPersistence::load(fixedClock());
    ASSERT_EQ(loaded.size(), 2u);
    // The fraction is lost for good: what was saved as base + 0.75 comes back as base, and base -
    // 0.25 as base - 1.
    EXPECT_EQ(loaded[0].startTime, at(base));
    EXPECT_EQ(loaded[0].lastActivity, at(base - 1));
}

TEST_F(SessionPersistenceTest, flagsAreWrittenOnlyWhenTrueButDaemonHostingKeepsFalse) {
    // Pairs each key with the setter of its own field, so a flag written under another flag's key
    // is caught.
    const std::vector<std::pair<std::string, std::function<void(SessionSnapshot&)>>> flags = {
        {"turnEndSeen", [](SessionSnapshot& s) { s.turnEndSeen = true; }},
        {"interrupted", [](SessionSnapshot& s) { s.interrupted = true; }},
        {"manuallyDone", [](SessionSnapshot& s) { s.manuallyDone = true; }},
        {"sealVetoed", [](SessionSnapshot& s) { s.sealVetoed = true; }},
        {"parked", [](SessionSnapshot& s) { s.parked = true; }},
        {"archived", [](SessionSnapshot& s) { s.archived = true; }},
        {"accountSignedOut", [](SessionSnapshot& s) { s.accountSignedOut = true; }},
        {"codexAppBundleIsProcessGuess", [](SessionSnapshot& s) { s.codexAppBundleIsProcessGuess = true; }},
        {"codexAppHookProvenance", [](SessionSnapshot& s) { s.codexAppHookProvenance = true; }},
        {"inheritedEnvironmentIsProcessGuess", [](SessionSnapshot& s) { s.inheritedEnvironmentIsProcessGuess = true; }},
        {"coworkAuditDriven", [](SessionSnapshot& s) { s.coworkAuditDriven = true; }},
        {"declaredDone", [](SessionSnapshot& s) { s.declaredDone = true; }},
    };
    for (const auto& [key, set] : flags) {
        SessionSnapshot card = freshSnapshot();
        set(card);
        const JSON element = savedElement(card);
        EXPECT_EQ(element.value(key, JSON()), JSON(true)) << key;
        // Five is the four required keys and the one flag: setting a flag must not bring any other
        // key with it.
        EXPECT_EQ(element.size(), 5u) << key << " " << element.dump();
    }

    // Unlike the flags above, this value is also written when it is false, since absent means
    // something else here: not known.
    SessionSnapshot daemon = freshSnapshot();
    daemon.codexDaemonHosted = false;
    EXPECT_EQ(savedElement(daemon).value("codexDaemonHosted", JSON()), JSON(false));
    daemon.codexDaemonHosted = true;
    EXPECT_EQ(savedElement(daemon).value("codexDaemonHosted", JSON()), JSON(true));
}

TEST_F(SessionPersistenceTest, cardsThatNeverReachTheFile) {
    SessionSnapshot remote = freshSnapshot();
    remote.remoteHostId = "host-1";
    // An id of white space only counts as no remote host, so this card is treated as local and
    // saved.
    SessionSnapshot blankRemote = freshSnapshot();
    blankRemote.remoteHostId = " \n";
    SessionSnapshot sealed = freshSnapshot();
    sealed.exitSealed = true;
    SessionSnapshot listOnly = freshSnapshot();
    listOnly.claudeAgentListOnly = true;
    listOnly.claudeAgentListGone = true;
    // Differs from the card before it by the reminder alone, so the pair shows that the reminder
    // is what gets it saved.
    SessionSnapshot listOnlyWithReminder = listOnly;
    listOnlyWithReminder.reminderDueAt = at(base + 60);

    SessionPersistence::save({{"remote", remote},
                              {"blank-remote", blankRemote},
                              {"sealed", sealed},
                              {"list-only", listOnly},
                              {"list-only-reminder", listOnlyWithReminder}},
                             {});
    const std::vector<PersistedSession> loaded = SessionPersistence::load(fixedClock());
    std::vector<std::string> ids;
    for (const PersistedSession& record : loaded) ids.push_back(record.sessionId);
    // The records come in the order of their ids. The remote, the sealed and the bare list-only
    // card are missing.
    EXPECT_EQ(ids, (std::vector<std::string>{"blank-remote", "list-only-reminder"}));
    // Asserted separately because the check above does not stop the test, and the next lines index
    // the second record.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_TRUE(loaded[1].claudeAgentListOnly);
    EXPECT_TRUE(loaded[1].claudeAgentListGone);
}

TEST_F(SessionPersistenceTest, conversionWritesOnlyWhatItsConditionsAllow) {
    // `change` prepares a fresh card and `holds` looks at the record, so each case states one
    // condition of the conversion and can sit next to its opposite.
    struct Case {
        std::string name;
        std::function<void(SessionSnapshot&)> change;
        std::function<bool(const PersistedSession&)> holds;
    };
    const std::vector<Case> cases = {
        {"acknowledged failure is not written",
         [](SessionSnapshot& s) {
             s.failure = FailureInfo{"boom", "hint", at(base)};
             // Once the user has seen the failure there is nothing to bring back, so none of its
             // three fields is written.
             s.failureAcknowledged = true;
         },
         [](const PersistedSession& r) { return !r.failureReason && !r.failureRecoveryHint && !r.failureOccurredAt; }},
        {"unseen failure without hint",
         [](SessionSnapshot& s) { s.failure = FailureInfo{"boom", std::nullopt, at(base)}; },
         [](const PersistedSession& r) {
             return r.failureReason == "boom" && !r.failureRecoveryHint && r.failureOccurredAt == at(base);
         }},
        {"fired time without a due time is not written",
         [](SessionSnapshot& s) { s.reminderFiredAt = at(base); },
         [](const PersistedSession& r) { return !r.reminderDueAt && !r.reminderFiredAt; }},
        {"archive fields of a card that is not archived are not written",
         [](SessionSnapshot& s) {
             s.archivedAt = at(base);
             s.archivedByTidy = true;
         },
         [](const PersistedSession& r) { return !r.archived && !r.archivedAt && !r.archivedByTidy; }},
        {"archived without a time",
         [](SessionSnapshot& s) { s.archived = true; },
         [](const PersistedSession& r) { return r.archived && !r.archivedAt && !r.archivedByTidy; }},
        {"running time only while working in the background",
         [](SessionSnapshot& s) { s.setStatus(AgentActivity::working, at(base - 5)); },
         [](const PersistedSession& r) { return !r.runningSince; }},
        {"empty sets and environments are left out",
         [](SessionSnapshot&) {},
         [](const PersistedSession& r) {
             return !r.closedSubagentIds && !r.monitorTaskIds && !r.capturedEnvironment && !r.inheritedEnvironment &&
                    !r.backgroundLedger && !r.promptDrafts;
         }},
        {"an environment with no captured variable is written empty",
         [](SessionSnapshot& s) {
             // HOME is not a kept variable and TMUX is empty, so nothing is left. The result is an
             // empty map, not an absent one: a card that had an environment stays different from
             // one that had none, as the case before shows.
             s.capturedEnvironment = {{"HOME", "/home/u"}, {"TMUX", ""}};
             s.inheritedEnvironment = {{"PATH", "/bin"}};
         },
         [](const PersistedSession& r) {
             return r.capturedEnvironment == std::map<std::string, std::string>{} &&
                    r.inheritedEnvironment == std::map<std::string, std::string>{};
         }},
        {"tasks without their own id are not saved",
         [](SessionSnapshot& s) {
             // This constructor has no task id, so the ledger would be empty and is left out
             // altogether.
             s.backgroundTasks = {BackgroundTask("tool-1", "a", at(base), false, false, true)};
         },
         [](const PersistedSession& r) { return !r.backgroundLedger; }},
        {"agent-list gone is written only for agent-list-only cards",
         [](SessionSnapshot& s) { s.claudeAgentListGone = true; },
         [](const PersistedSession& r) { return !r.claudeAgentListOnly && !r.claudeAgentListGone; }},
        {"rest phase by its case name",
         [](SessionSnapshot& s) { s.manualRestPhase = SessionRestPhase::pending; },
         [](const PersistedSession& r) { return r.manualRestPhase == "pending"; }},
        {"empty strings are written as they are",
         [](SessionSnapshot& s) { s.cwd = ""; },
         [](const PersistedSession& r) { return r.cwd == ""; }},
    };
    for (const Case& c : cases) {
        // A new card for each case, so no condition leaks into the next.
        SessionSnapshot card = freshSnapshot();
        c.change(card);
        // Calls the conversion directly, without a file, so these cases show what goes into the
        // record apart from how it is written.
        const auto record = SessionPersistence::persistedSession("s1", card, {});
        ASSERT_TRUE(record.has_value()) << c.name;
        EXPECT_TRUE(c.holds(*record)) << c.name << ": " << record->toJSON().dump();
    }
}

TEST_F(SessionPersistenceTest, archivedAppTitleNeedsAnArchivedAppCardWithItsIntegrationOn) {
    // Puts the same title into both app fields, so the source decides which field is read and a
    // case needs only one text.
    const auto archivedCard = [](std::string source, std::optional<std::string> title) {
        SessionSnapshot card = freshSnapshot();
        card.source = std::move(source);
        card.archived = true;
        card.claudechatTitle = title;
        card.coworkTitle = title;
        return card;
    };
    // Five characters over the limit of 40: the result is the first 40 and an ellipsis, 41
    // characters in all. A title of exactly 40 is left as it is.
    const std::string longTitle(45, 'x');
    struct Case {
        SessionSnapshot card;
        std::optional<std::string> expected;
    };
    // Direction marks and the bell are removed, and runs of white space, the no-break space
    // included, become one space with the ends trimmed. A title with nothing visible left counts
    // as no title. The last case shows that a source without an app title gives none, even when
    // both fields are filled.
    const std::vector<Case> cases = {
        {archivedCard("claudechat", "Fix \u202Ethe\u2066 build\u0007 now"), "Fix the build now"},
        {archivedCard("cowork", " two\u00A0 words "), "two words"},
        // Line feeds and returns are controls, dropped before the white space is collapsed; a
        // line separator is white space.
        {archivedCard("cowork", "Fix\nthe\r\nparser"), "Fixtheparser"},
        {archivedCard("cowork", "Fix\u2028the parser"), "Fix the parser"},
        {archivedCard("claudechat", longTitle), std::string(40, 'x') + "\u2026"},
        {archivedCard("claudechat", std::string(40, 'y')), std::string(40, 'y')},
        {archivedCard("claudechat", " \t\u200B "), std::nullopt},
        {archivedCard("claudechat", std::nullopt), std::nullopt},
        {archivedCard("claude", "A title"), std::nullopt},
    };
    // Counts by index so that the failure message can name the case; the titles themselves may
    // hold characters that do not show.
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(SessionPersistence::archivedAppTitle(cases[index].card), cases[index].expected) << index;
    }

    SessionSnapshot notArchived = archivedCard("claudechat", "A title");
    // Everything else about the card qualifies, so the missing archive mark alone has to withhold
    // the title.
    notArchived.archived = false;
    EXPECT_EQ(SessionPersistence::archivedAppTitle(notArchived), std::nullopt);

    // Each app has its own switch: turning this one off withholds its title and leaves cowork
    // alone. The setting is read at each call, so turning it on again takes effect at once.
    settings->set(false, "cli_enabled_claudechat");
    EXPECT_EQ(SessionPersistence::archivedAppTitle(archivedCard("claudechat", "A title")), std::nullopt);
    EXPECT_EQ(SessionPersistence::archivedAppTitle(archivedCard("cowork", "A title")), "A title");
    settings->set(true, "cli_enabled_claudechat");
    EXPECT_EQ(SessionPersistence::archivedAppTitle(archivedCard("claudechat", "A title")), "A title");
}

TEST_F(SessionPersistenceTest, saveMakesAnOwnerOnlyFileInAnOwnerOnlyFolderAndLeavesNoTemporaryFile) {
    // Makes sure that the folder permissions checked below are those given by save and not by an
    // earlier step.
    ASSERT_FALSE(std::filesystem::exists(sessionsFolder()));
    // Saving no cards still writes a file with an empty array, which differs from clear(), where
    // the file goes away.
    SessionPersistence::save({}, {});
    EXPECT_EQ(fileText(sessionsFile()), "[]");

    SessionPersistence::save({{"s1", fullSnapshot()}}, {});
    struct stat info {};
    // `info` is filled again for the folder, so each mode check has to follow its own stat call.
    // The folder also needs the execute bit for its owner to enter it, hence 0700 against 0600.
    ASSERT_EQ(::stat(sessionsFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(sessionsFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The exact listing after two saves shows that the second replaced the first and that no
    // helper file was left beside it.
    EXPECT_EQ(entries(sessionsFolder()), std::vector<std::string>{"sessions.json"});
}

TEST_F(SessionPersistenceTest, saveReplacesTheWholeFileAndClearRemovesIt) {
    SessionPersistence::save({{"a", freshSnapshot()}, {"b", freshSnapshot()}}, {});
    // Neither a nor b is in this save, so they must vanish: a save is the whole state and is never
    // merged with the file.
    SessionPersistence::save({{"c", freshSnapshot()}}, {});
    const std::vector<PersistedSession> loaded = SessionPersistence::load(fixedClock());
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].sessionId, "c");

    SessionPersistence::clear();
    EXPECT_FALSE(std::filesystem::exists(sessionsFile()));
    SessionPersistence::clear();  // nothing left to delete
    EXPECT_TRUE(SessionPersistence::load(fixedClock()).empty());
    EXPECT_TRUE(entries(sessionsFolder()).empty()) << "a missing file is not damaged";
}

TEST_F(SessionPersistenceTest, brokenTextStillSaves) {
    SessionSnapshot card = freshSnapshot();
    // The length is given because the text ends in a lone lead byte, which wants a second byte to
    // follow. 0xFF is valid nowhere in UTF-8. A strict JSON writer throws on such bytes, so one
    // bad prompt could otherwise stop every card from being saved.
    card.lastUserPrompt = std::string("caf\xC3", 4) + "\xFF end";
    SessionPersistence::save({{"s1", card}}, {});
    const std::vector<PersistedSession> loaded = SessionPersistence::load(fixedClock());
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_TRUE(loaded[0].lastUserPrompt.has_value());
    EXPECT_TRUE(Text::isValidUTF8(*loaded[0].lastUserPrompt));
    // The readable text after the broken bytes is still there, so the repair does not cut the
    // prompt at the first bad byte.
    EXPECT_NE(loaded[0].lastUserPrompt->find(" end"), std::string::npos);
}

TEST_F(SessionPersistenceTest, aFileThatDoesNotDecodeWholeKeepsItsGoodRecordsAndIsKeptAside) {
    // The element that must survive in the cases below. Its id starts at offset 14, after
    // {"sessionId":", and the last case uses that to turn "ok" into "ok2".
    const std::string good = R"({"sessionId":"ok","source":"claude","startTime":"2025-03-01T09:15:02Z","lastActivity":"2025-03-01T09:15:02Z"})";
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> restored;
    };
    // Damage comes in two sorts: text that parses but has an element that does not read, and text
    // a JSON parser refuses as a whole, such as a raw byte, a number too large or a cut end. In
    // both, elements are judged one at a time, and the good one is found before or after the bad
    // one.
    const std::vector<Case> cases = {
        {"not JSON", "{\"sessionId\":", {}},
        {"not an array", R"({"sessionId":"ok"})", {}},
        {"one element misses lastActivity",
         "[" + good + R"(,{"sessionId":"x","source":"claude","startTime":"2025-03-01T09:15:02Z"}])", {"ok"}},
        {"one element has an unknown title source",
         std::string("[") + R"({"sessionId":"x","source":"claude","startTime":"2025-03-01T09:15:02Z","lastActivity":"2025-03-01T09:15:02Z","sessionTitleSource":"userRename"},)" + good + "]",
         {"ok"}},
        {"one element has promptDrafts of the wrong type",
         std::string("[") + R"({"sessionId":"x","source":"claude","startTime":"2025-03-01T09:15:02Z","lastActivity":"2025-03-01T09:15:02Z","promptDrafts":[1]},)" + good + "]",
         {"ok"}},
        {"one element holds a number beyond a double",
         std::string("[") + R"({"sessionId":"x","source":"claude","startTime":"2025-03-01T09:15:02Z","lastActivity":"2025-03-01T09:15:02Z","cliPid":1e400},)" + good + "]",
         {"ok"}},
        {"one element holds a byte that is not UTF-8",
         "[" + good + R"(,{"sessionId":"x","source":"claude","startTime":"2025-03-01T09:15:02Z","lastActivity":"2025-03-01T09:15:02Z","model":"a)" + "\xFF" + R"(b"}])",
         {"ok"}},
        {"the last element cut short", "[" + good + R"(,{"sessionId":"x","source":"cl)", {"ok"}},
        {"an element that is no JSON value between two good ones",
         "[" + good + ",{sessionId:x}," + std::string(good).replace(14, 2, "ok2") + "]", {"ok", "ok2"}},
    };
    for (const Case& test : cases) {
        // Cleared each time, because the exact number of files is checked and a copy from the case
        // before would add to it.
        std::filesystem::remove_all(sessionsFolder());
        writeFile(sessionsFile(), test.text);

        std::vector<std::string> restored;
        for (const PersistedSession& record : SessionPersistence::load(fixedClock())) restored.push_back(record.sessionId);
        EXPECT_EQ(restored, test.restored) << test.name;
        const std::vector<std::string> names = entries(sessionsFolder());
        ASSERT_EQ(names.size(), 2u) << test.name;
        EXPECT_EQ(names[0], "sessions.json");
        // The time in the name comes from the clock passed to load(), written without colons.
        EXPECT_EQ(names[1], "sessions.json.bad-2025-03-01T091502Z") << test.name;
        // The copy holds the damaged text byte for byte, so what could not be read is still there
        // to be looked at.
        EXPECT_EQ(fileText(sessionsFolder() + "/" + names[1]), test.text) << test.name;

        // The next save replaces the file; the kept copy outlives it.
        SessionPersistence::clear();
        SessionPersistence::save({{"fresh", freshSnapshot()}}, {});
        EXPECT_EQ(fileText(sessionsFolder() + "/" + names[1]), test.text) << test.name;
        // A good file loads without a further copy being needed, and the kept one beside it is not
        // taken for session data.
        EXPECT_EQ(SessionPersistence::load(fixedClock()).size(), 1u) << test.name;
    }

    // A second bad file never replaces the first kept copy.
    writeFile(sessionsFile(), "garbage");
    EXPECT_TRUE(SessionPersistence::load(fixedClock()).empty());
    const std::vector<std::string> names = entries(sessionsFolder());
    EXPECT_EQ(names, (std::vector<std::string>{"sessions.json", "sessions.json.bad-2025-03-01T091502Z",
                                               "sessions.json.bad-2025-03-01T091502Z-1"}));
}

TEST_F(SessionPersistenceTest, datesOfTheFirstAndLastYearAreSavedAsTheyWereRead) {
    writeFile(sessionsFile(),
              R"([{"sessionId":"far","source":"claude","startTime":"9999-12-31T23:59:59Z","lastActivity":"0001-01-01T00:00:00Z"}])");
    const std::vector<PersistedSession> loaded = SessionPersistence::load(fixedClock());
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].startTime, ISO8601::parse("9999-12-31T23:59:59Z"));
    EXPECT_EQ(loaded[0].lastActivity, distantPast());
    // No copy aside means that the file counted as wholly readable.
    EXPECT_EQ(entries(sessionsFolder()), std::vector<std::string>{"sessions.json"});

    const JSON saved = loaded[0].toJSON();
    EXPECT_EQ(saved.at("startTime"), "9999-12-31T23:59:59Z");
    EXPECT_EQ(saved.at("lastActivity"), "0001-01-01T00:00:00Z");
}

TEST_F(SessionPersistenceTest, aFailedSaveIsLoggedWithItsReasonAndLeavesTheOldFile) {
    SessionPersistence::save({{"old", freshSnapshot()}}, {});
    const std::string before = fileText(sessionsFile());
    // A file where the folder should be fails the write, as a full disk does.
    const std::string blocked = folder + "/blocked";
    writeFile(blocked, "");
    // The folder would have to be made below a plain file, which no file system allows, so the
    // write fails for any user and needs no full disk or changed permissions.
    SessionPersistence::setDefaultDirectoryOverride(blocked + "/deeper");
    const AtomicFile::WriteResult result = SessionPersistence::save({{"new", freshSnapshot()}}, {});
    // An assertion, because the lines below read the failure text, which is there only when the
    // write failed.
    ASSERT_FALSE(result.succeeded());
    const std::vector<LogLine> lines = logSink->lines();
    // One line has to carry both the notice and the reason from the result, so the log alone tells
    // why the cards were not saved.
    const bool logged = std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
        return line.category == "SessionPersistence" && line.message.find("not saved") != std::string::npos &&
               line.message.find(*result.failure) != std::string::npos;
    });
    EXPECT_TRUE(logged) << *result.failure;

    // Back to the usual folder before looking at the old file, and the save after it shows that
    // the failure leaves nothing behind that would block the next one.
    SessionPersistence::setDefaultDirectoryOverride(std::nullopt);
    EXPECT_EQ(fileText(sessionsFile()), before);
    EXPECT_TRUE(SessionPersistence::save({{"new", freshSnapshot()}}, {}).succeeded());
}

TEST_F(SessionPersistenceTest, directoryOverrideServesSaveLoadAndClear) {
    // Without an override the two agree. The override moves directory(), and the next checks show
    // that save, load and clear follow it.
    EXPECT_EQ(SessionPersistence::shippedDirectory(), sessionsFolder());
    EXPECT_EQ(SessionPersistence::directory(), sessionsFolder());

    const std::string elsewhere = folder + "/elsewhere/deeper";
    SessionPersistence::setDefaultDirectoryOverride(elsewhere);
    EXPECT_EQ(SessionPersistence::directory(), elsewhere);
    // Neither of the two folder levels exists yet, so save has to create both.
    SessionPersistence::save({{"s1", freshSnapshot()}}, {});
    EXPECT_TRUE(std::filesystem::exists(elsewhere + "/sessions.json"));
    // The usual folder must not even be created while the override is set, or a redirected run
    // would touch the real place.
    EXPECT_FALSE(std::filesystem::exists(sessionsFolder()));
    EXPECT_EQ(SessionPersistence::load(fixedClock()).size(), 1u);
    SessionPersistence::clear();
    EXPECT_FALSE(std::filesystem::exists(elsewhere + "/sessions.json"));

    SessionPersistence::setDefaultDirectoryOverride(std::nullopt);
    EXPECT_EQ(SessionPersistence::directory(), sessionsFolder());
}

} // namespace
} // namespace torvel
