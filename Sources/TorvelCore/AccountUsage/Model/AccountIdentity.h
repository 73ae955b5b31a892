#pragma once

#include <optional>
#include <string>

namespace torvel {

// The account signed in at a Claude configuration folder, from its ".claude.json".
struct AccountIdentity {
    std::string email;
    std::string accountUuid;   // the key by which Claude readings are matched to accounts
    std::optional<std::string> tierRaw;
    std::optional<std::string> organizationTypeRaw;

    bool operator==(const AccountIdentity&) const = default;
};

} // namespace torvel
