#pragma once

#include <string>

namespace torvel {

// The account a card shows.
struct AccountTagIdentity {
    std::string email;  // as the observation stores it
    std::string accountUuid;

    bool operator==(const AccountTagIdentity&) const = default;
};

} // namespace torvel
