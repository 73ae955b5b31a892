/*
 * Builds the rows of the done log from session snapshots. record takes single events and drops
 * repeated process ends, while observeCard calls write directly. write derives the row's fields
 * through the small counting helpers here, numbers the row, encodes it as one line of JSON and
 * hands it to append. The observation and elapsed helpers also feed observeCard, so changing what
 * counts as running or quiet alters both the rows' contents and when they are written.
 */
#include "TorvelCore/Status/Done/DoneRecordLog.h"

#include "TorvelCore/Support/Digest/LowercaseHex.h"
#include "TorvelCore/Support/Digest/SHA256.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace torvel {

namespace {

constexpr std::array<std::string_view, 31> agentNames{
    "claude",      "codex",       "gemini",   "cursor",      "trae",       "traecn",       "traecli",
    "copilot",     "qoder",       "qoderwork", "droid",      "codebuddy",  "codybuddycn",  "stepfun",
    "opencode",    "antigravity", "workbuddy", "hermes",     "openclaw",   "qwen",         "kimi",
    "pi",          "kiro",        "cline",    "zcode",       "cowork",     "claudechat",   "other",
    "cursor-cli",  "qoder-cli",   "google-antigravity",
};

// Any spelling not in the list is logged as "other", so the source's own text does not reach the
// row. The returned view points at static text and outlives the argument.
std::string_view agent(const std::string& source) {
    const auto found = std::find(agentNames.begin(), agentNames.end(), source);
    return found == agentNames.end() ? std::string_view("other") : *found;
}

bool isRunningStatus(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground;
}

int bucketNumber(AgentActivity status) {
    switch (status) {
    case AgentActivity::needsInput: return 0;
    case AgentActivity::working:
    case AgentActivity::workingBackground: return 1;
    case AgentActivity::finishedFlare:
    case AgentActivity::idle: return 2;
    }
    // Reached only by a value outside the enumerators, which is counted with the finished and idle
    // cards.
    return 2;
}

std::int64_t backgroundWork(const SessionSnapshot& session) {
    return std::count_if(session.backgroundTasks.begin(), session.backgroundTasks.end(),
                         [](const BackgroundTask& task) { return !task.isMonitor; });
}

std::int64_t monitors(const SessionSnapshot& session) {
    const std::int64_t tasks = std::count_if(session.backgroundTasks.begin(), session.backgroundTasks.end(),
                                             [](const BackgroundTask& task) { return task.isMonitor; });
    // The same monitor may appear in both places, so the larger count is taken instead of the sum:
    // two ids and one task give 2.
    return std::max(static_cast<std::int64_t>(session.monitorTaskIds.size()), tasks);
}

} // namespace

// A negative size limit becomes 0, which makes append drop every row. Each log object draws its
// own run id.
DoneRecordLog::DoneRecordLog(bool isEnabled, std::string path, std::int64_t maximumBytes, uid_t owner)
    : enabled(isEnabled), filePath(std::move(path)), cap(std::max<std::int64_t>(maximumBytes, 0)), ownerID(owner),
      runID(UUID::random()) {}

// Hashes the run id, a zero byte and the session id, and keeps the first 8 digest bytes as 16 hex
// digits. A session thus keeps one token throughout a run and gets a different one in the next.
std::string DoneRecordLog::token(const std::string& sessionId, const UUID& run) {
    std::string text = run.uuidString();
    text.push_back('\0');
    text += sessionId;
    const auto digest = SHA256::digest(text);
    return lowercaseHex(std::span(digest).first(8));
}

// Leaves the quiet thresholds and git seal unset; observeCard fills them in. Monitor tasks are not
// part of backgroundWork, so they do not make a card running through that count.
DoneRecordLog::Observation DoneRecordLog::observation(const SessionSnapshot& session) {
    Observation seen;
    seen.birth = session.startTime;
    seen.interaction = session.lastRealInteractionAt;
    seen.turnEndSeen = session.turnEndSeen;
    seen.running = isRunningStatus(session.status) || backgroundWork(session) > 0 || session.childTaskRunning() ||
                   runningChildren(session) > 0;
    return seen;
}

std::int64_t DoneRecordLog::runningChildren(const SessionSnapshot& session) {
    const std::int64_t live = std::count_if(session.subagents.begin(), session.subagents.end(),
                                            [](const auto& entry) { return isRunningStatus(entry.second.status); });
    const std::int64_t ledger = session.subagentProgress ? session.subagentProgress->counts().running : 0;
    // Both counts can cover the same children, so 2 live and 3 in the ledger give 3, not 5.
    return std::max(live, ledger);
}

// Minutes since the card entered its present bucket, given only for a finished or idle card whose
// turn end was seen. Entered at 10:00:00 and asked at 10:07:30, it gives 7.5.
std::optional<double> DoneRecordLog::elapsed(const SessionSnapshot& session, TimePoint at) {
    if (!session.turnEndSeen) return std::nullopt;
    if (session.status != AgentActivity::finishedFlare && session.status != AgentActivity::idle) return std::nullopt;
    const double minutes = secondsBetween(session.enteredBucketAt, at) / 60;
    // An entry time later than the clock gives nothing, not zero, so no quiet threshold is reached
    // by mistake.
    if (!std::isfinite(minutes) || minutes < 0) return std::nullopt;
    return minutes;
}

void DoneRecordLog::record(Kind kind, const std::string& sessionId, const SessionSnapshot& session, TimePoint at) {
    if (!enabled) return;
    if (kind == Kind::processEnd) {
        const auto last = ended.find(sessionId);
        // One process end per birth is logged. observeCard clears the entry when the card stirs,
        // after which another end is written.
        if (last != ended.end() && last->second == session.startTime) return;
        ended[sessionId] = session.startTime;
        // Gives a card never looked at a starting point for later comparison. An existing
        // observation is kept, so changes since then are still noticed by the next observe.
        observations.try_emplace(sessionId, observation(session));
    }
    write(kind, sessionId, session, at, Extras{});
}

void DoneRecordLog::write(Kind kind, const std::string& sessionId, const SessionSnapshot& session, TimePoint at,
                          const Extras& extras) {
    const double ts = secondsSince1970(at);
    if (!std::isfinite(ts)) return;
    // Rows stop here, as wrapping around would repeat sequence numbers within a run.
    if (rowsBegun == std::numeric_limits<std::uint64_t>::max()) return;
    // The number is spent before encoding and appending, so a lost row leaves a gap: 4 followed by
    // 6 means row 5 was not stored.
    ++rowsBegun;

    // Keys in the order of the row's fields; readers find them by name.
    JSON row = JSON::object();
    row["version"] = 1;
    row["run"] = runID.uuidString();
    row["sequence"] = rowsBegun;
    row["ts"] = ts;
    row["kind"] = rawValue(kind);
    row["session"] = token(sessionId, runID);
    row["agent"] = agent(session.source);
    row["bucket"] = bucketNumber(session.status);
    row["declared"] = session.declaredDone;
    row["running"] = observation(session).running;
    row["backgroundWork"] = backgroundWork(session);
    row["runningChildren"] = runningChildren(session);
    row["unknownChildren"] = session.subagentProgress ? session.subagentProgress->counts().unknown : 0;
    row["monitors"] = monitors(session);
    row["openAsks"] = session.openPrompts.size();
    // Both keys are present or absent together; a reader must not take their absence for zero
    // minutes.
    if (const auto minutes = elapsed(session, at)) {
        row["minutesSinceTurnEnd"] = *minutes;
        row["elapsedBasis"] = "idle_bucket";
    }
    if (extras.quietMinutes) row["quietMinutes"] = *extras.quietMinutes;
    if (extras.activityOrigin) row["activityOrigin"] = *extras.activityOrigin;
    row["firstObservation"] = extras.firstObservation;

    std::string bytes;
    try {
        // A session id or source that is not UTF-8 cannot be encoded; the row is lost.
        bytes = row.dump();
    } catch (const JSON::exception&) {
        return;
    }
    // The encoder escapes line breaks inside strings, so this one ends the row. It joins the same
    // buffer so that append writes or takes back row and ending together.
    bytes.push_back('\n');
    append(bytes);
}

} // namespace torvel
