#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace torvel {

class StoreCards;

// The hook intake's lookups of cards: which cards there are, and the card of an agent's process
// when its event names no session. The intake's operations override `HookIntake` and stay on the
// store, asking these.
class AskIntake {
public:
    explicit AskIntake(StoreCards& cards) : cards(cards) {}

    // Cards this recent count for the lookup by source and parent process.
    static constexpr double processLookupRecency = 300;

    std::set<std::string> sessionKeys() const;
    // The card of that source whose agent runs as `ppid`, active cards first and then the oldest.
    std::optional<std::string> findSessionId(const std::optional<std::string>& forSource, std::int64_t ppid,
                                             const std::optional<std::string>& excluding, bool requireActive) const;

private:
    StoreCards& cards;
};

} // namespace torvel
