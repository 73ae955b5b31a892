#pragma once

#include <optional>
#include <string>

namespace torvel {

// The short words of the account a card shows: the e-mail's local part and, only when another
// known account shares that local part, the shortened domain.
struct AccountTagWords {
    std::string local;
    std::optional<std::string> domain;

    bool operator==(const AccountTagWords&) const = default;

    // "local · domain", or the local part alone.
    std::string line() const;
};

} // namespace torvel
