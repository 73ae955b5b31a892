#pragma once

#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Support/Time.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

class ClaudeTwinFoldHost;
struct SessionSnapshot;

// Twin Claude cards: two cards of one Claude process fold into one.
class ClaudeTwinFold {
public:
    explicit ClaudeTwinFold(ClaudeTwinFoldHost& host) : host(host) {}

    // Two cards of one Claude process become one; the survivor's key when a fold took place.
    std::optional<std::string> foldClaudeTwinCards(const std::string& sessionID, const std::string& censusProfile,
                                                   std::optional<std::int32_t> rowPid);
    static std::optional<ProcessIdentity> claudeTwinGeneration(const SessionSnapshot& card);
    struct ClaudeTwinRank {
        int rank = -1;
        TimePoint lastActivity{};
        std::string key;
        auto operator<=>(const ClaudeTwinRank&) const = default;
    };
    ClaudeTwinRank claudeTwinRank(const std::string& key, const std::string& censusProfile) const;
    void absorbClaudeTwinContent(const SessionSnapshot& from, const std::string& into);
    bool claudeTwinRowReconciles(const SessionSnapshot& card, const std::string& censusProfile) const;

private:
    ClaudeTwinFoldHost& host;
};

} // namespace torvel
