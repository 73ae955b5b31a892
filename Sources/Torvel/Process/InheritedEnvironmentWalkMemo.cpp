/*
 * Keeps a mutex-guarded set of missed keys, each method taking the lock for its whole body.
 */
#include "Torvel/Process/InheritedEnvironmentWalkMemo.h"

namespace torvel {

void InheritedEnvironmentWalkMemo::insert(const std::string& key) {
    std::lock_guard guard(lock);
    // Clearing before inserting keeps the new key: with 512 held, the next insert leaves 1.
    if (misses.size() >= capacity) misses.clear();
    misses.insert(key);
}

bool InheritedEnvironmentWalkMemo::contains(const std::string& key) const {
    std::lock_guard guard(lock);
    return misses.contains(key);
}

std::size_t InheritedEnvironmentWalkMemo::count() const {
    std::lock_guard guard(lock);
    return misses.size();
}

} // namespace torvel
