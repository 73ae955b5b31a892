/*
 * Tracks child processes in one table under a mutex. A record is registered at launch, stamped
 * when the child is collected, and dropped by a later contains() call.
 */
#include "Torvel/Usage/ClaudeUsageAskChildren.h"

namespace torvel {

ClaudeUsageAskChildren& ClaudeUsageAskChildren::shared() {
    static ClaudeUsageAskChildren children;
    return children;
}

void ClaudeUsageAskChildren::registerChild(std::int32_t pid, std::optional<TimePoint> startTime) {
    const std::lock_guard guard(lock);
    // Clears any collected stamp left by an earlier child with the same pid.
    entries[pid] = Entry{startTime, std::nullopt};
}

void ClaudeUsageAskChildren::reaped(std::int32_t pid, TimePoint at) {
    const std::lock_guard guard(lock);
    // A pid that was never registered is ignored.
    if (const auto found = entries.find(pid); found != entries.end()) found->second.reapedAt = at;
}

std::vector<std::int32_t> ClaudeUsageAskChildren::livePids() const {
    const std::lock_guard guard(lock);
    std::vector<std::int32_t> pids;
    for (const auto& [pid, entry] : entries) {
        if (!entry.reapedAt) pids.push_back(pid);
    }
    return pids;
}

bool ClaudeUsageAskChildren::contains(std::int32_t pid, TimePoint now, const StartTime& startTime) {
    std::optional<Entry> entry;
    {
        const std::lock_guard guard(lock);
        // A child collected at second 100 still counts at 219 and is forgotten at 220.
        std::erase_if(entries, [&](const auto& item) {
            return item.second.reapedAt && now - *item.second.reapedAt >= reapedMemory;
        });
        if (const auto found = entries.find(pid); found != entries.end()) entry = found->second;
    }
    if (!entry) return false;
    const std::optional<TimePoint> current = startTime ? startTime(pid) : std::nullopt;
    // A live child is trusted when either side is unknown; an exited one only while no other
    // process can be told apart from it.
    if (!entry->reapedAt) return !current || !entry->startTime || *current == *entry->startTime;
    // The pid has no readable process now, so nothing contradicts the record.
    if (!current) return true;
    // The pid may have been reused: only two known, equal start times count.
    return entry->startTime && *entry->startTime == *current;
}

} // namespace torvel
