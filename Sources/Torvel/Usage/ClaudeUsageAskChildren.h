#pragma once

#include "TorvelCore/Support/Time.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace torvel {

// The Claude Code children the app starts for its usage asks, by pid and start time, so that the
// process finders leave them out and the quit sequence can end the ones still running. A pid
// counts only while its process keeps the recorded start time (pids are reused), and an exited
// child is remembered for a while after it was collected. Any thread.
class ClaudeUsageAskChildren {
public:
    struct Entry {
        std::optional<TimePoint> startTime{};   // none when it could not be read at the launch
        std::optional<TimePoint> reapedAt{};    // none while the child is live

        bool operator==(const Entry&) const = default;
    };

    using StartTime = std::function<std::optional<TimePoint>(std::int32_t pid)>;

    // How long a collected child still counts, so a finder that listed it just before its exit
    // does not take it for a session.
    static constexpr std::chrono::seconds reapedMemory{120};

    static ClaudeUsageAskChildren& shared();

    // A newly launched child; a record already held for the pid is replaced.
    void registerChild(std::int32_t pid, std::optional<TimePoint> startTime);
    void reaped(std::int32_t pid, TimePoint at);
    // The children not yet collected, ascending.
    std::vector<std::int32_t> livePids() const;
    // Whether the process now at `pid` is one of these children. `startTime` gives the current
    // start time of the pid's process (none when there is none or it is unreadable); it is called
    // at most once, outside the lock. Forgets children collected `reapedMemory` or more ago.
    bool contains(std::int32_t pid, TimePoint now, const StartTime& startTime);

private:
    mutable std::mutex lock;
    std::map<std::int32_t, Entry> entries;
};

} // namespace torvel
