/*
 * Looks a rollout up by path and runs the caller's read only when the path is new or its
 * modification time differs. Two threads that miss together both read, and the later store stands.
 */
#include "Torvel/Usage/Codex/CodexReadingMemo.h"

namespace torvel {

std::optional<CodexUsageReader::Reading> CodexReadingMemo::reading(const CodexUsageReader::Rollout& forRollout,
                                                                   const Read& read) {
    {
        const std::lock_guard guard(lock);
        const auto known = entries.find(forRollout.path);
        if (known != entries.end() && known->second.modifiedAt == forRollout.modifiedAt) return known->second.reading;
    }
    std::optional<CodexUsageReader::Reading> answer = read(forRollout);
    const std::lock_guard guard(lock);
    // At 2,048 entries the whole table is emptied before the store, even when this path is already
    // in it.
    if (entries.size() >= limit) entries.clear();
    entries[forRollout.path] = Entry{forRollout.modifiedAt, answer};
    return answer;
}

} // namespace torvel
