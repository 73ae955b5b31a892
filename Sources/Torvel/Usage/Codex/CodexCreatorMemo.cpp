#include "Torvel/Usage/Codex/CodexCreatorMemo.h"

namespace torvel {

std::optional<std::string> CodexCreatorMemo::id(const std::string& forPath, const Read& read) {
    {
        const std::lock_guard guard(lock);
        if (const auto known = ids.find(forPath); known != ids.end()) return known->second;
    }
    std::optional<std::string> answer = read(forPath);
    const std::lock_guard guard(lock);
    // Emptied whole rather than aged: the next refresh reads the few heads it needs again.
    if (ids.size() >= limit) ids.clear();
    ids[forPath] = answer;
    return answer;
}

} // namespace torvel
