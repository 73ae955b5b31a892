#pragma once

#include "TorvelCore/ClaudeWindow/ClaudeWindowOwnershipMemo.h"

#include <string_view>

namespace torvel {

// The memo in the settings store: the pid under "claudeWindowTreeOwnerPid" and its start time, in
// whole seconds since 1970, under "claudeWindowTreeOwnerStart". Written only from the probe's queue.
class SettingsClaudeWindowOwnershipMemo final : public ClaudeWindowOwnershipMemo {
public:
    static constexpr std::string_view pidKey = "claudeWindowTreeOwnerPid";
    static constexpr std::string_view startKey = "claudeWindowTreeOwnerStart";

    // A pid that is not a number reads as none; a start that is not one reads as unknown.
    std::optional<ProcessIdentity> owned() const override;
    void setOwned(std::optional<ProcessIdentity> process) override;
};

} // namespace torvel
