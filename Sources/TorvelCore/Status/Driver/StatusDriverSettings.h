#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace torvel {

// The two auto-approve settings as one value; empty means nothing is auto-approved and no
// folder is exempt.
struct StatusDriverSettings {
    std::set<std::string> autoApproveTools;
    std::string hiddenFoldersNoAutoApprove;  // comma-separated folder patterns

    // Tool history entries a card keeps.
    static constexpr std::int64_t maxToolHistory = 20;

    bool operator==(const StatusDriverSettings&) const = default;
};

} // namespace torvel
