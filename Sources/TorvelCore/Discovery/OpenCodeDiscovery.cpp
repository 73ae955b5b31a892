/*
 * Matches running OpenCode processes to sessions in OpenCode's SQLite database. The pids are
 * narrowed first, then the database is opened once and shared by the lookups of them all. For each
 * pid the working folder selects candidate rows, the start time rules out stale ones, and the
 * chosen id leads to the model and messages. A pid that fails a step is left out, and the others
 * go on.
 */
#include "TorvelCore/Discovery/OpenCodeDiscovery.h"

#include "TorvelCore/Discovery/AgentProcessNeedles.h"
#include "TorvelCore/Discovery/DiscoveryRules.h"
#include "TorvelCore/OpenCode/OpenCodeStore.h"
#include "TorvelCore/Support/SQLiteReadOnly.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"

#include <set>

namespace torvel::OpenCodeDiscovery {

namespace {

// The folder is bound as a parameter, never spliced into the statement.
constexpr const char* sessionsOfFolder =
    "SELECT id, time_updated FROM session WHERE time_archived IS NULL AND (directory = ? OR EXISTS "
    "(SELECT 1 FROM message WHERE message.session_id = session.id AND json_extract(message.data, '$.path.cwd') = ?)) "
    "ORDER BY time_updated DESC LIMIT 20";

std::int64_t milliseconds(TimePoint at) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

} // namespace

std::vector<DiscoveredSession> findActiveOpenCodeSessions(const std::optional<std::vector<std::int32_t>>& candidatePids,
                                                          const DiscoveryHost& host) {
    const std::vector<std::int32_t> pids = AgentProcessNeedles::openCode().matchingPids(candidatePids);
    if (pids.empty()) return {};
    const SQLiteReadOnly db(host.home.path + "/.local/share/opencode/opencode.db");
    if (!db) return {};
    std::set<std::string> claimed;
    std::vector<DiscoveredSession> found;
    for (const std::int32_t pid : pids) {
        const std::optional<std::string> cwd = DiscoveryRules::usableWorkingDirectory(host.workingDirectory(pid));
        if (!cwd) continue;
        const std::optional<TimePoint> started = host.startTime(pid);
        std::optional<std::pair<std::string, std::int64_t>> chosen;
        {
            SQLiteReadOnly::Statement rows(db, sessionsOfFolder);
            if (!rows) continue;
            // One folder fills both placeholders: the session's own directory and the cwd recorded
            // in its messages.
            rows.bind(1, *cwd);
            rows.bind(2, *cwd);
            const auto slackMilliseconds = static_cast<std::int64_t>(SessionFileSearch::startSlackSeconds * 1000);
            while (rows.step()) {
                const std::optional<std::string> id = rows.text(0);
                const std::int64_t updated = rows.integer(1).value_or(0);
                // Were the slack 2,000 ms, a process started at 100,000 would accept a row updated
                // at 98,000 and pass over one at 97,999. A missing update time counts as 0. With
                // no known start time, the newest row that has an id wins.
                if (!id || (started && updated < milliseconds(*started) - slackMilliseconds)) continue;
                chosen = {*id, updated};
                break;
            }
        }
        // Two processes in one folder can choose the same row; the first pid in the list keeps it
        // and the later one is dropped.
        if (!chosen || !claimed.insert(chosen->first).second) continue;
        auto [model, messages] = OpenCodeStore::readRecentFromOpenCodeSession(db, chosen->first);
        DiscoveredSession session;
        // The card the plugin speaks for, so a session found here and then heard from is one card.
        session.sessionId = OpenCodeStore::cardId(chosen->first);
        session.cwd = *cwd;
        session.model = std::move(model);
        session.pid = pid;
        session.modifiedAt = TimePoint(std::chrono::milliseconds(chosen->second));
        session.recentMessages = std::move(messages);
        session.source = "opencode";
        found.push_back(std::move(session));
    }
    return found;
}

} // namespace torvel::OpenCodeDiscovery
