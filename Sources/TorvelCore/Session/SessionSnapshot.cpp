/*
 * Creates and stamps a snapshot, keeps its message and tool lists within their bounds, and answers
 * questions about its subagents, background tasks, reminder and agent-list state. The lists are
 * cut at the front, so the newest entries survive. The predicates read the stored fields on each
 * call and cache nothing, so they follow direct writes to those fields. Times come from the clock
 * or the moment handed in by the caller.
 */
#include "TorvelCore/Session/SessionSnapshot.h"

#include "TorvelCore/Claude/MachineStartedTurn.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace torvel {

namespace {

// Drops entries from the front until at most `maxCount` remain; a negative bound keeps none.
template <typename T>
void trimFront(std::vector<T>& list, std::int64_t maxCount) {
    // Cast directly, a negative bound would turn into a huge unsigned number and nothing would be
    // trimmed.
    const std::size_t bound = maxCount < 0 ? 0 : static_cast<std::size_t>(maxCount);
    if (list.size() <= bound) return;
    // With 12 entries and a bound of 10, the first 2 are erased and the rest keep their order.
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - bound));
}

} // namespace

SessionSnapshot::SessionSnapshot(std::optional<TimePoint> startTime, const TorvelClock& clock) {
    // Three separate readings, in this order, even when a start time is given.
    this->startTime = startTime ? *startTime : clock();
    enteredBucketAt = clock();
    lastActivity = clock();
}

void SessionSnapshot::stampBirth(const TorvelClock& clock) {
    startTime = clock();
    enteredBucketAt = clock();
    lastActivity = clock();
}

void SessionSnapshot::setChildTaskRunning(bool running) {
    childTaskRunning_ = running;
    if (!running) childTaskEpisodeChildren.clear();
}

void SessionSnapshot::addRecentMessage(ChatMessage message, std::int64_t maxCount) {
    recentMessages.push_back(std::move(message));
    trimFront(recentMessages, maxCount);
}

void SessionSnapshot::insertRecentMessage(ChatMessage message, std::size_t position, std::int64_t maxCount) {
    // An iterator past the end would be undefined behaviour, so a position that is too large
    // appends. In a full list of 10, a message inserted at 3 ends up at index 2 once the oldest
    // has left.
    const std::size_t at = std::min(position, recentMessages.size());
    recentMessages.insert(recentMessages.begin() + static_cast<std::ptrdiff_t>(at), std::move(message));
    trimFront(recentMessages, maxCount);
}

void SessionSnapshot::recordTool(std::string tool, std::optional<std::string> description, bool success,
                                 std::optional<std::string> agentType, std::int64_t maxHistory,
                                 const TorvelClock& clock) {
    totalToolCallCount += 1;
    // Measured before the append. At a bound of 3 with 3 entries, the list holds 4 for a moment
    // and then loses the oldest. The first test also keeps a negative bound out of the unsigned
    // cast; at a bound of 0 an empty history drops the new entry itself.
    const bool wasFull = maxHistory <= 0 || toolHistory.size() >= static_cast<std::size_t>(maxHistory);
    toolHistory.emplace_back(std::move(tool), std::move(description), clock(), success, std::move(agentType));
    // Exactly one entry leaves, so the history never grows past its bound.
    if (wasFull) toolHistory.erase(toolHistory.begin());
}

std::int64_t SessionSnapshot::activeSubagentCount() const {
    // A child that waits for input still counts as active here, although the ledger migration
    // treats it as resting.
    return std::count_if(subagents.begin(), subagents.end(), [](const auto& entry) {
        const AgentActivity status = entry.second.status;
        return status == AgentActivity::working || status == AgentActivity::workingBackground ||
               status == AgentActivity::needsInput;
    });
}

bool SessionSnapshot::holdsBackgroundWork() const {
    return std::any_of(backgroundTasks.begin(), backgroundTasks.end(),
                       [](const BackgroundTask& task) { return !task.isMonitor; });
}

bool SessionSnapshot::holdsYoungBackgroundWork(TimePoint at, double restAfter) const {
    return std::any_of(backgroundTasks.begin(), backgroundTasks.end(), [&](const BackgroundTask& task) {
        // The limit is exclusive: with `restAfter` at 60, a task measured at 59 seconds is young
        // and one at 60 is not. Monitors do not count at any age.
        return !task.isMonitor && secondsBetween(task.startedAt, at) < restAfter;
    });
}

bool SessionSnapshot::reminderHasRung() const { return reminderFiredAt.has_value(); }

bool SessionSnapshot::reminderIsSet() const { return reminderDueAt.has_value(); }

bool SessionSnapshot::standsOnPlate() const { return status == AgentActivity::needsInput || reminderHasRung(); }

// A blank host id counts as local, and the first test guards the dereference.
bool SessionSnapshot::isRemote() const { return remoteHostId && !Text::isBlank(*remoteHostId); }

bool SessionSnapshot::claudeAgentListSuppressesStateWord() const {
    return claudeAgentListOnly && (claudeAgentListActivity == ClaudeAgentList::Activity::waiting ||
                                   claudeAgentListActivity == ClaudeAgentList::Activity::unknown);
}

bool SessionSnapshot::retainsMissingClaudeAgentListSession() const {
    // These reasons come before the list-only test, so they keep even a card that is known from
    // the agent list alone.
    if (archived || parked || manuallyDone || holdsUnseenFailure() || !openPrompts.empty() || reminderIsSet()) {
        return true;
    }
    // From here on a list-only card is let go: with status `needsInput` but no open ask it is not
    // retained, while another card in the same state is.
    if (claudeAgentListOnly) return false;
    if (needsYouDismissLatch) return true;
    return status == AgentActivity::needsInput;
}

bool SessionSnapshot::isMachineWokenTurn(std::optional<std::string_view> prompt,
                                         std::optional<std::string_view> agentId) {
    // The presence of an agent id decides alone, whatever the prompt says; without an id or a
    // prompt the answer is false.
    if (agentId) return true;
    return prompt && MachineStartedTurn::isMachinePrompt(*prompt);
}

} // namespace torvel
