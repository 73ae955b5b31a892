#pragma once

#include <cstddef>
#include <mutex>
#include <set>
#include <string>

namespace torvel {

// Keys of process-environment walks that found nothing, shared by background discovery and
// restore work so a miss is not walked again. Bounded: past 512 keys it forgets them all at once.
class InheritedEnvironmentWalkMemo {
public:
    static constexpr std::size_t capacity = 512;

    void insert(const std::string& key);
    bool contains(const std::string& key) const;
    std::size_t count() const;

private:
    mutable std::mutex lock;
    std::set<std::string> misses;
};

} // namespace torvel
