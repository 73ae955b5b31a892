/*
 * Guards which parts of a saved session may leave the machine in a diagnostics archive. A session
 * with its fields filled in is turned into JSON and passed through the redactor, and the names
 * that survive must equal a hand-kept list exactly. The filled session, the redactor's list of
 * dropped keys and the kept list therefore have to change together. Two further checks look inside
 * kept keys, where the name stays but part of the value must go.
 */
#include "Torvel/Persistence/PersistedSession.h"
#include "TorvelCore/Support/DiagnosticsRedactor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace torvel {
namespace {

// A saved card with every field set, so that its JSON holds every key the sessions file can.
PersistedSession fullyFilled() {
    // This is 2025-01-31T09:05:00Z, the same moment as the time strings given to the limit stall
    // and the server wait below.
    const TimePoint at = timePointFromSecondsSince1970(1'738'314'300);
    PersistedSession session;
    session.sessionId = "s1";
    session.cwd = "/home/me/code/app";
    session.source = "claude";
    session.model = "m";
    session.sessionTitle = "title";
    session.sessionTitleSource = SessionTitleSource::claudeCustomTitle;
    session.providerSessionId = "p";
    // The prompt, the reply and the title are conversation text. They are missing from the kept
    // list, so the redactor has to remove them.
    session.lastUserPrompt = "prompt";
    session.lastAssistantMessage = "reply";
    // Goes through pointers so that one loop sets all of these optional texts. The value is of no
    // account, since the test compares key names. A new optional text belongs in this list, or its
    // key may never reach the redactor.
    for (std::optional<std::string>* text :
         {&session.termApp, &session.itermSessionId, &session.ttyPath, &session.kittyWindowId, &session.tmuxPane,
          &session.tmuxClientTty, &session.tmuxEnv, &session.termBundleId, &session.cmuxSurfaceId,
          &session.cmuxWorkspaceId, &session.zellijPaneId, &session.zellijSessionName, &session.weztermPaneId,
          &session.transcriptPath, &session.entrypoint, &session.failureReason, &session.failureRecoveryHint,
          &session.manualRestPhase, &session.archivedAppTitle, &session.claudeStore, &session.codexParentThreadId,
          &session.codexOriginator}) {
        *text = "x";
    }
    session.cliPid = 42;
    // The same pattern for the optional times, which share one moment.
    for (std::optional<TimePoint>* time :
         {&session.cliStartTime, &session.failureOccurredAt, &session.runningSince, &session.reminderDueAt,
          &session.reminderFiredAt, &session.archivedAt, &session.lastRealInteractionAt, &session.reappearedAt,
          &session.lastStirAt}) {
        *time = at;
    }
    session.startTime = at;
    session.lastActivity = at;
    session.closedSubagentIds = std::vector<std::string>{"a"};
    session.monitorTaskIds = std::vector<std::string>{"t"};
    // Both environments can carry secrets in their values. Like the prompt drafts below, they are
    // absent from the kept list and must be dropped whole.
    session.capturedEnvironment = std::map<std::string, std::string>{{"A", "b"}};
    session.inheritedEnvironment = std::map<std::string, std::string>{{"A", "b"}};
    session.promptDrafts = SessionPromptDrafts{{"q", PromptDraft{"draft", {}, 0}}};
    // The flags are set to true so that each has a value other than a plain bool's empty state
    // when the JSON is made.
    for (bool* flag : {&session.turnEndSeen, &session.interrupted, &session.manuallyDone, &session.sealVetoed,
                       &session.parked, &session.archived, &session.archivedByTidy, &session.accountSignedOut,
                       &session.codexAppBundleIsProcessGuess, &session.codexAppHookProvenance,
                       &session.inheritedEnvironmentIsProcessGuess, &session.claudeAgentListOnly,
                       &session.claudeAgentListGone, &session.declaredDone}) {
        *flag = true;
    }
    session.subagentProgress = SubagentProgress(ProgressScope::assignment, "batch");
    // A default value is enough here: "projectAssociation" is on the kept list, so the key must be
    // written for it too.
    session.projectAssociation = ProjectAssociation{};
    session.doneActivityFrontier = DoneActivityFrontier(1, {});
    session.backgroundLedger = std::vector<PersistedBackgroundTask>{{"tool", "task", at, true}};
    // Built from JSON, the form in which such a value is saved, with a sentence, a time and a
    // source.
    session.limitStall = LimitStall::fromJSON(
        JSON{{"sentence", "limit"}, {"occurredAt", "2025-01-31T09:05:00Z"}, {"source", "transcript"}});
    session.serverWait = ServerWait::fromJSON(JSON{{"occurredAt", "2025-01-31T09:05:00Z"}, {"source", "transcript"}});
    // Neither account observation is on the kept list, so both have to disappear from the redacted
    // session.
    session.accountFirst = PersistedAccountObservation{"uuid", "store", at};
    session.accountLatest = PersistedAccountObservation{"uuid", "store", at};
    // The identity as a whole is kept, but the test's last check requires that its "profile" entry
    // is gone.
    session.claudeAgentListIdentity = ClaudeAgentList::Identity{"profile", "sid", std::nullopt, 42, at};
    session.coworkAuditDriven = true;
    // False is still a set value here: "codexDaemonHosted" is on the kept list, so its key has to
    // appear in the JSON.
    session.codexDaemonHosted = false;
    return session;
}

// Every key of the sessions file is either dropped from the diagnostics archive or on this list,
// each one looked at for what it would tell: ids, terminal handles, times, flags, a basename, and
// the ledgers' identifiers. A key added to the file fails here until someone decides which it is.
const std::set<std::string> reviewedKeptKeys = {
    "sessionId", "cwd", "source", "model", "sessionTitleSource", "providerSessionId", "termApp", "itermSessionId",
    "ttyPath", "kittyWindowId", "tmuxPane", "tmuxClientTty", "tmuxEnv", "termBundleId", "cmuxSurfaceId",
    "cmuxWorkspaceId", "zellijPaneId", "zellijSessionName", "weztermPaneId", "cliPid", "cliStartTime", "startTime",
    "lastActivity", "transcriptPath", "closedSubagentIds", "entrypoint", "failureOccurredAt", "turnEndSeen",
    "interrupted", "manuallyDone", "sealVetoed", "subagentProgress", "projectAssociation", "doneActivityFrontier",
    "monitorTaskIds", "backgroundLedger", "runningSince", "parked", "reminderDueAt", "reminderFiredAt",
    "manualRestPhase", "archived", "archivedAt", "archivedByTidy", "limitStall", "serverWait",
    "lastRealInteractionAt", "reappearedAt", "lastStirAt", "accountSignedOut", "codexAppBundleIsProcessGuess",
    "codexAppHookProvenance", "inheritedEnvironmentIsProcessGuess", "claudeAgentListOnly", "claudeAgentListIdentity",
    "claudeAgentListGone", "codexParentThreadId", "coworkAuditDriven", "codexDaemonHosted", "codexOriginator",
    "declaredDone"};

// Works in three steps: collect the keys of the saved JSON, make sure each key meant to be dropped
// is really among them, then compare what the redactor leaves with the kept list.
TEST(PersistedSessionRedaction, everySavedKeyIsDroppedOrReviewedAsSafeToExport) {
    // A new field changes the record's size (on this 64-bit build): set it in `fullyFilled` and
    // either let the redactor drop it or put it on the kept list, then update the size.
    EXPECT_EQ(sizeof(PersistedSession), 2872u) << "the saved card has a field this review has not seen";
    const JSON saved = fullyFilled().toJSON();
    std::set<std::string> allKeys;
    for (const auto& [key, value] : saved.items()) allKeys.insert(key);
    // A dropped key that the session never writes would prove nothing by its absence afterwards.
    // This also catches a name on the drop list that no longer matches a key in the file.
    for (const std::string_view dropped : DiagnosticsRedactor::droppedSessionKeys) {
        EXPECT_TRUE(allKeys.contains(std::string(dropped))) << dropped << " is set in the fixture";
    }

    const JSON redacted = DiagnosticsRedactor::redactSession(saved);
    std::set<std::string> kept;
    for (const auto& [key, value] : redacted.items()) kept.insert(key);
    // Sets are compared both ways: a new key that nobody has placed shows up as extra, and a kept
    // key that the redactor starts to remove shows up as missing. Only top-level names are
    // compared.
    EXPECT_EQ(kept, reviewedKeptKeys);
    // The key is on the kept list, yet its value is cut to the last part: "/home/me/code/app"
    // becomes "app".
    EXPECT_EQ(redacted["cwd"], "app");
    EXPECT_FALSE(redacted["claudeAgentListIdentity"].contains("profile"));
}

} // namespace
} // namespace torvel
