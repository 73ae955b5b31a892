/*
 * Holds one search result per transcript path and compares the time, size and window stored with
 * it, so a changed file replaces its entry instead of adding another.
 */
#include "TorvelCore/Liveness/ReturningInteractionMemo.h"


namespace torvel {

void ReturningInteractionMemo::prune(const std::set<std::string>& keeping) {
    std::erase_if(entries, [&](const auto& entry) { return !keeping.contains(entry.first); });
}

TranscriptInteraction::Newest ReturningInteractionMemo::answer(
    const std::string& path, const std::optional<TranscriptFacts>& facts, int windowHours,
    const std::function<TranscriptInteraction::Newest()>& search) {
    // A file without facts matches an earlier entry of no time and size 0, so it is not searched
    // again until facts appear.
    const std::optional<TimePoint> mtime = facts ? facts->mtime : std::nullopt;
    const std::uint64_t size = facts ? facts->size : 0;
    if (const auto found = entries.find(path); found != entries.end() && found->second.mtime == mtime &&
                                               found->second.size == size && found->second.windowHours == windowHours) {
        return found->second.value;
    }
    // The search runs before the map is changed, so if it throws, the old entry stays.
    Entry entry{mtime, size, windowHours, search()};
    TranscriptInteraction::Newest value = entry.value;
    entries.insert_or_assign(path, std::move(entry));
    return value;
}

} // namespace torvel
