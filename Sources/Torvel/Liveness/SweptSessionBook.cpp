/*
 * Keeps one record per card key of a swept session's process, and judges from the live process
 * whether the record still holds. Records enter when the sweep removes a card and leave when the
 * process no longer matches, when the session shows up again, or all at once on release. Liveness
 * is asked of the host at each check and not cached. Pruning reports a change without saving it,
 * so its caller has to save; the other changes save themselves.
 */
#include "Torvel/Liveness/SweptSessionBook.h"

#include "TorvelCore/OpenCode/OpenCodeStore.h"

#include <algorithm>

namespace torvel {

namespace {

// An absent start time on either side matches anything.
bool sameProcess(const SweptSession& record, const std::optional<ProcessIdentity>& live) {
    // The start time tells a reused pid apart: a record of pid 40 started at 10:00 does not match
    // a live pid 40 started at 10:05.
    return live && live->pid == record.pid &&
           (!record.processStart || !live->startTime || *record.processStart == *live->startTime);
}

} // namespace

SweptSessionBook::SweptSessionBook(SweptSessionBookHost host, SweptSessionMemory::Records records)
    : host(std::move(host)), sweptSessions(std::move(records)) {}

// Tries the pid from Claude's agent list first and falls back to the card's own pid only when the
// listed one has no live identity.
std::optional<ProcessIdentity> SweptSessionBook::sweptSessionProcess(const SessionSnapshot& card) const {
    if (card.source == "claude" && card.claudeAgentListIdentity && card.claudeAgentListIdentity->pid &&
        *card.claudeAgentListIdentity->pid > 0) {
        const std::optional<ProcessIdentity> live = host.liveIdentity(*card.claudeAgentListIdentity->pid);
        if (live) {
            const std::optional<TimePoint>& startedAt = card.claudeAgentListIdentity->startedAt;
            // The listed time may be later than the process start but not earlier. Listed 10:05
            // with a process from 10:00 is accepted; with a process from 10:10 the pid belongs to
            // a later process, and the answer is none without trying the card's own pid.
            if (!startedAt || !live->startTime || *startedAt >= *live->startTime) return live;
            return std::nullopt;
        }
    }
    if (!card.cliPid || *card.cliPid <= 0) return std::nullopt;
    const std::optional<ProcessIdentity> live = host.liveIdentity(*card.cliPid);
    if (!live) return std::nullopt;
    // Here both times describe the process itself, so they must be equal when both are known.
    if (!card.cliStartTime || !live->startTime || *card.cliStartTime == *live->startTime) return live;
    return std::nullopt;
}

bool SweptSessionBook::stands(const SweptSession& record) const {
    return record.pid > 0 && sameProcess(record, host.liveIdentity(record.pid));
}

void SweptSessionBook::save() const { host.save(sweptSessions); }

void SweptSessionBook::rememberSweptSession(const std::string& key, const SessionSnapshot& card, TimePoint now) {
    if (card.isRemote()) return;
    const std::optional<ProcessIdentity> process = sweptSessionProcess(card);
    if (!process) return;
    SweptSession record;
    record.source = card.source;
    // Passed through the same conversion that spendSweptSession applies to an event's id, so the
    // two can be compared directly.
    record.sessionId = OpenCodeStore::sessionIdOfCard(card.providerSessionId.value_or(key));
    record.pid = process->pid;
    record.processStart = process->startTime;
    record.idleSince = card.lastActivity;
    record.sweptAt = now;
    sweptSessions[key] = std::move(record);
    host.log("🧹 swept session kept away session=" + key + " pid=" + std::to_string(process->pid));
    // Runs after the insertion so the new record is weighed with the others; its result can be
    // ignored because the save follows either way.
    pruneSweptSessions();
    save();
}

void SweptSessionBook::releaseSweptSessions() {
    if (sweptSessions.empty()) return;
    host.log("🧹 swept sessions released count=" + std::to_string(sweptSessions.size()) + " why=never");
    sweptSessions.clear();
    save();
}

bool SweptSessionBook::pruneSweptSessions() {
    if (sweptSessions.empty()) return false;
    SweptSessionMemory::Records kept;
    for (const auto& [key, record] : sweptSessions) {
        if (stands(record)) kept.emplace(key, record);
    }
    // Ended processes are dropped first, so their records cannot influence what bounded keeps.
    kept = SweptSessionMemory::bounded(kept);
    if (kept == sweptSessions) return false;
    sweptSessions = std::move(kept);
    return true;
}

void SweptSessionBook::forget(const std::string& key, const std::string& why) {
    if (sweptSessions.erase(key) == 0) return;
    host.log("🧹 swept session back session=" + key + " why=" + why);
    save();
}

void SweptSessionBook::spendSweptSession(const std::optional<std::string>& eventSessionId) {
    if (sweptSessions.empty() || !eventSessionId) return;
    const std::string stripped = OpenCodeStore::sessionIdOfCard(*eventSessionId);
    // Keys are collected before forgetting, since forget erases from the map and would invalidate
    // the iterator of a loop over it. One event can match several records, by card key or by
    // session id.
    std::vector<std::string> keys;
    for (const auto& [key, record] : sweptSessions) {
        if (key == *eventSessionId || record.sessionId == stripped) keys.push_back(key);
    }
    for (const std::string& key : keys) forget(key, "hook");
}

void SweptSessionBook::forgetSweptSession(const std::string& censusSessionID) {
    std::vector<std::string> keys;
    for (const auto& [key, record] : sweptSessions) {
        // An agent-list id is compared only with Claude records; an equal id from another source
        // is left alone.
        if (record.source == "claude" && record.sessionId == censusSessionID) keys.push_back(key);
    }
    for (const std::string& key : keys) forget(key, "carded");
}

bool SweptSessionBook::sweptSessionStaysAway(const ClaudeAgentList::Record& censusRow, const std::string& sessionID) {
    const auto found = std::find_if(sweptSessions.begin(), sweptSessions.end(), [&](const auto& entry) {
        return entry.second.source == "claude" && entry.second.sessionId == sessionID;
    });
    if (found == sweptSessions.end()) return false;
    const std::optional<ProcessIdentity> live =
        censusRow.pid && *censusRow.pid > 0 ? host.liveIdentity(*censusRow.pid) : std::nullopt;
    const bool quiet = censusRow.activity == ClaudeAgentList::Activity::idle ||
                       censusRow.activity == ClaudeAgentList::Activity::unknown;
    // A row without a pid gets the benefit of the doubt. With one, both pid and start time must
    // agree: for a record of pid 500, a row with pid 501 is another process.
    const bool sameSweptProcess = !censusRow.pid || (*censusRow.pid == found->second.pid && sameProcess(found->second, live));
    // An unknown activity counts as quiet, so only a row that reports something other than idle or
    // unknown speaks for new life.
    if (host.sessionTimeout() > 0 && quiet && sameSweptProcess) return true;
    forget(found->first, "census-" + std::string(rawValue(censusRow.activity)));
    return false;
}

bool SweptSessionBook::sweptSessionRecordStands(const std::string& key) const {
    const auto found = sweptSessions.find(key);
    // With the timeout below one minute no record stands, even if it is still in the map;
    // standingSweptSessions applies the same rule.
    if (found == sweptSessions.end() || host.sessionTimeout() < 1) return false;
    return stands(found->second);
}

std::vector<std::pair<std::string, SweptSession>> SweptSessionBook::standingSweptSessions() const {
    std::vector<std::pair<std::string, SweptSession>> standing;
    if (host.sessionTimeout() < 1) return standing;
    for (const auto& [key, record] : sweptSessions) {
        if (stands(record)) standing.emplace_back(key, record);
    }
    return standing;
}

} // namespace torvel
