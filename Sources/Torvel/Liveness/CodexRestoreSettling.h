#pragma once

#include "Torvel/Liveness/CodexRestoreSettlingHost.h"
#include "Torvel/Persistence/PersistedSession.h"

#include <optional>
#include <string>

namespace torvel {

// Whether local Codex terminal cards still live: the threads running `codex` processes hold, the
// settling of the cards the restore brought back on trial, and the check the archive retention
// asks before it lets such a card go.
class CodexRestoreSettling {
public:
    using Rows = CodexRestoreSettlingHost::Rows;

    explicit CodexRestoreSettling(CodexRestoreSettlingHost host) : host(std::move(host)) {}

    // One process-table read serves every question for 30 seconds.
    CodexLiveThreadEvidence codexLiveThreadEvidence(TimePoint now);
    // Rows absent: the store's roster is taken.
    bool codexTerminalCardProvenLive(const std::string& sessionId, const Rows* rows, TimePoint now);
    void settleTentativeCodexRestores(TimePoint now, const Rows* rows);
    bool codexRetentionMayRemove(const std::string& sessionId, const Rows* rows, TimePoint now);

    // A saved card the user took charge of comes back whatever its age.
    static bool restoreKeepsByExemption(const PersistedSession& record);

private:
    struct CachedEvidence {
        TimePoint at;
        CodexLiveThreadEvidence evidence;
    };

    CodexRestoreSettlingHost host;
    // Both are stamped once and kept for the run, so every later wait counts from the first sight.
    std::optional<TimePoint> codexTrialWitnessSince;
    std::optional<TimePoint> codexRetentionWaitSince;
    std::optional<CachedEvidence> codexLiveEvidenceCache;
};

} // namespace torvel
