/*
 * Turns the last-read list of cloud tasks into cards and retires the cards whose task no longer
 * counts. A pass first translates each task's status into a CoworkAuditActivity and sends it
 * through applyCoworkAuditState, the route local sessions also take, noting the card's key as
 * seen. Unseen cloud cards are then removed when stale, and those left are stripped of a reminder
 * or brought to rest. Keys are gathered before anything is changed, because host calls can alter
 * the map being walked.
 */
#include "Torvel/ClaudeApp/CoworkCards.h"

#include "TorvelCore/Cowork/CoworkCloudTaskReader.h"

#include <algorithm>

namespace torvel {

namespace {

bool isWorking(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground;
}

} // namespace

// Only the latest line is remembered, so readings A, B, A log three lines while A, A logs one.
void CoworkCards::noteCoworkCloudSummary(const CoworkCloudReading& reading) {
    std::string line = CoworkCloudTaskReader::summaryLine(reading);
    if (line == lastCoworkCloudSummaryLine) return;
    lastCoworkCloudSummaryLine = line;
    host.coworkCloudDiagnostics(line);
}

// An archived card is never stale. While the list is readable, parked or manually done cards stay;
// once Claude is closed only a reminder or the restore grace holds a card, and with Cowork off
// neither does.
bool CoworkCards::cloudCardIsStale(const std::string& sessionId, const SessionSnapshot& card, bool readable,
                                   bool coworkOn, TimePoint now) const {
    if (!CoworkCloudTask::isCardId(sessionId)) return false;
    if (readable && (card.parked || card.manuallyDone)) return false;
    if (coworkOn && card.reminderIsSet()) return false;
    if (coworkOn && !card.archived) return !host.appCardRestoreGraceHolds(sessionId, now, restoreGrace);
    return !card.archived;
}

void CoworkCards::integrateCoworkCloudTasks(TimePoint now) {
    const bool readable = host.coworkEnabled() && host.claudeDesktopRunning();
    if (!readable) {
        // The list cannot be current; the next read that serves the tasks again reads afresh.
        coworkCloudTasks.clear();
        host.dropCoworkCloudConsumer();
    }

    std::set<std::string> seen;
    std::map<std::string, std::string> attached;
    // Empty when the list is not readable, so the loop is skipped and every cloud card falls to
    // the handling of unseen cards below.
    const std::vector<CoworkCloudTask> tasks = coworkCloudTasks;
    for (const CoworkCloudTask& task : tasks) {
        if (task.isArchived) continue;
        const std::string key = "cowork:" + task.sessionId;
        const bool existed = host.sessions().contains(key);
        std::optional<CoworkAuditActivity> activity;
        bool checksFreshness = true;
        // A waiting task skips the age check, so its ask stands however old its last activity is.
        if (task.liveStatus == CoworkCloudTask::LiveStatus::awaiting) {
            activity = CoworkAuditActivity::needsYou(PromptKind::permission, std::nullopt);
            checksFreshness = false;
        } else if (task.liveStatus == CoworkCloudTask::LiveStatus::running) {
            // Fetched 600 seconds ago still counts as working. At 700 seconds the task turns to
            // rest and must also pass the freshness check: with activity 1200 seconds ago it keeps
            // its card, with activity 1800 seconds ago it is skipped and its card counts as
            // unseen.
            const std::optional<TimePoint> fetched = task.fetchedAt ? task.fetchedAt : task.lastActivityAt;
            if (fetched && secondsBetween(*fetched, now) <= cloudWorkingWindow) {
                activity = CoworkAuditActivity::working();
                checksFreshness = false;
            } else {
                activity = CoworkAuditActivity::rest();
            }
        } else if (task.liveStatus == CoworkCloudTask::LiveStatus::idle) {
            activity = CoworkAuditActivity::rest();
        }
        if (checksFreshness) {
            const std::optional<TimePoint> active = task.lastActivityAt ? task.lastActivityAt : task.createdAt;
            if (!active || secondsBetween(*active, now) >= cloudFreshness) continue;
        }
        if (!existed) {
            // A task without a status never makes a card of its own.
            if (!activity) continue;
            DiscoveredSession record;
            record.sessionId = key;
            record.source = "cowork";
            record.modifiedAt = task.lastActivityAt.value_or(task.fetchedAt.value_or(now));
            host.integrateDiscovered({record});
        }
        // Looked up again because the discovery call returns nothing to tell whether a card was
        // made.
        const auto card = host.sessions().find(key);
        if (card == host.sessions().end()) continue;
        seen.insert(key);
        if (task.attachedChatId) attached.insert_or_assign(key, *task.attachedChatId);
        // A rest that comes from an old fetch or an absent status does not touch an archived card
        // still marked working; a task reported idle does. Otherwise an absent status is applied
        // as rest.
        if (!activity || std::holds_alternative<CoworkAuditActivity::Rest>(activity->value)) {
            if (task.liveStatus != CoworkCloudTask::LiveStatus::idle && card->second.archived &&
                isWorking(card->second.status)) {
                continue;
            }
            activity = CoworkAuditActivity::rest();
        }
        if (!existed) host.markStanding(key);
        const CoworkAuditDerivedState state{*activity, task.model, false, std::nullopt};
        const CoworkSessionSidecar sidecar{task.title, std::nullopt, task.model};
        announce(applyCoworkAuditState(state, key, sidecar), existed, key, *activity);
    }

    const bool coworkOnNow = host.coworkEnabled();
    std::vector<std::string> stale;
    std::vector<std::string> reminded;
    for (const auto& [key, card] : host.sessions()) {
        if (!CoworkCloudTask::isCardId(key) || seen.contains(key)) continue;
        // When the whole pass runs with Cowork off, unarchived cards are all stale, so the second
        // branch is left with archived ones, which lose just their reminder.
        if (cloudCardIsStale(key, card, readable, coworkOnNow, now)) stale.push_back(key);
        else if (!coworkOnNow && card.reminderIsSet()) reminded.push_back(key);
    }
    for (const std::string& key : reminded) host.clearReminder(key);
    for (const std::string& key : stale) {
        host.removeEndedSession(key);
        // A later card under the same id starts with no announced kinds and can chime again.
        coworkChimedAskKinds.erase(key);
    }
    if (!readable) {
        std::vector<std::string> gone;
        for (const auto& [key, card] : host.sessions()) {
            if (CoworkCloudTask::isCardId(key) && !seen.contains(key) && card.reminderIsSet() && !card.archived &&
                isWorking(card.status)) {
                gone.push_back(key);
            }
        }
        for (const std::string& key : gone) host.promptInput(StatusInput::hostAppGone(), key);
    }
    // Collected after the removals and the host-gone inputs, so it catches only cards still
    // working or asking after them, such as one inside its restore grace.
    std::vector<std::string> resting;
    for (const auto& [key, card] : host.sessions()) {
        if (CoworkCloudTask::isCardId(key) && !seen.contains(key) && !card.archived &&
            (isWorking(card.status) || card.status == AgentActivity::needsInput)) {
            resting.push_back(key);
        }
    }
    for (const std::string& key : resting) {
        // Without a model or sidecar, the rest leaves the card's title, folders and model as they
        // were.
        const CoworkAuditDerivedState rest{CoworkAuditActivity::rest(), std::nullopt, false, std::nullopt};
        applyCoworkAuditState(rest, key, std::nullopt);
    }
    std::erase_if(attached, [&](const auto& entry) { return !host.sessions().contains(entry.first); });
    // The whole map is replaced, so a task that no longer names a chat drops out.
    coworkCloudAttachedChats = std::move(attached);
}

} // namespace torvel
