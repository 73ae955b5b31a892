#pragma once

#include "TorvelCore/Claude/ClaudeAgentList.h"
#include "Torvel/Persistence/PersistedAccountObservation.h"
#include "Torvel/Persistence/PersistedBackgroundTask.h"
#include "Torvel/Persistence/PromptDraft.h"
#include "TorvelCore/Session/SessionTitleSource.h"
#include "TorvelCore/Status/Done/DoneActivityFrontier.h"
#include "TorvelCore/Status/LimitStall.h"
#include "TorvelCore/Organization/Projects/ProjectAssociation.h"
#include "TorvelCore/Status/Driver/ServerWait.h"
#include "TorvelCore/Status/Progress/SubagentProgress.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// One saved card of the sessions file. Every JSON key is the field's own name. Only `sessionId`,
// `source`, `startTime` and `lastActivity` are required; an absent optional is never written,
// and the plain flags are written only when true (absent reads as false).
struct PersistedSession {
    std::string sessionId;
    std::optional<std::string> cwd;
    std::string source;
    std::optional<std::string> model;
    std::optional<std::string> sessionTitle;
    std::optional<SessionTitleSource> sessionTitleSource;
    std::optional<std::string> providerSessionId;
    std::optional<std::string> lastUserPrompt;
    std::optional<std::string> lastAssistantMessage;
    std::optional<std::string> termApp;
    std::optional<std::string> itermSessionId;
    std::optional<std::string> ttyPath;
    std::optional<std::string> kittyWindowId;
    std::optional<std::string> tmuxPane;
    std::optional<std::string> tmuxClientTty;
    std::optional<std::string> tmuxEnv;
    std::optional<std::string> termBundleId;
    std::optional<std::string> cmuxSurfaceId;
    std::optional<std::string> cmuxWorkspaceId;
    std::optional<std::string> zellijPaneId;
    std::optional<std::string> zellijSessionName;
    std::optional<std::string> weztermPaneId;
    std::optional<std::int32_t> cliPid;
    std::optional<TimePoint> cliStartTime;
    TimePoint startTime{};
    TimePoint lastActivity{};
    std::optional<std::string> transcriptPath;
    std::optional<std::vector<std::string>> closedSubagentIds;
    std::optional<std::map<std::string, std::string>> capturedEnvironment;
    std::optional<std::string> entrypoint;
    std::optional<std::string> failureReason;
    std::optional<std::string> failureRecoveryHint;
    std::optional<TimePoint> failureOccurredAt;
    std::optional<SessionPromptDrafts> promptDrafts;
    bool turnEndSeen = false;
    bool interrupted = false;
    bool manuallyDone = false;
    bool sealVetoed = false;
    std::optional<SubagentProgress> subagentProgress;
    std::optional<ProjectAssociation> projectAssociation;
    std::optional<DoneActivityFrontier> doneActivityFrontier;
    std::optional<std::vector<std::string>> monitorTaskIds;
    std::optional<std::vector<PersistedBackgroundTask>> backgroundLedger;
    std::optional<TimePoint> runningSince;
    bool parked = false;
    std::optional<TimePoint> reminderDueAt;
    std::optional<TimePoint> reminderFiredAt;
    std::optional<std::string> manualRestPhase;  // any text; the restore interprets it
    bool archived = false;
    std::optional<TimePoint> archivedAt;
    bool archivedByTidy = false;
    std::optional<std::string> archivedAppTitle;
    std::optional<LimitStall> limitStall;
    std::optional<ServerWait> serverWait;
    std::optional<TimePoint> lastRealInteractionAt;
    std::optional<TimePoint> reappearedAt;
    std::optional<TimePoint> lastStirAt;
    std::optional<std::string> claudeStore;
    std::optional<PersistedAccountObservation> accountFirst;
    std::optional<PersistedAccountObservation> accountLatest;
    bool accountSignedOut = false;
    bool codexAppBundleIsProcessGuess = false;
    bool codexAppHookProvenance = false;
    std::optional<std::map<std::string, std::string>> inheritedEnvironment;
    bool inheritedEnvironmentIsProcessGuess = false;
    bool claudeAgentListOnly = false;
    std::optional<ClaudeAgentList::Identity> claudeAgentListIdentity;
    bool claudeAgentListGone = false;
    std::optional<std::string> codexParentThreadId;
    std::optional<bool> coworkAuditDriven;  // saved only as true; the restore tells absent from false
    std::optional<bool> codexDaemonHosted;  // three-valued: written as true, false or not at all
    std::optional<std::string> codexOriginator;
    bool declaredDone = false;

    bool operator==(const PersistedSession&) const = default;

    // Dates as whole-second UTC text.
    JSON toJSON() const;
    // Nothing when a required key is missing, or a present value has the wrong type, a date is not
    // in the stored form, or an enumerated text (also inside a nested record) is unknown.
    static std::optional<PersistedSession> fromJSON(const JSON& json);
};

} // namespace torvel
