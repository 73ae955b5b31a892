#pragma once

#include "TorvelCore/AccountUsage/Model/AccountIdentity.h"

#include <optional>

namespace torvel {

// What one read of a session store's identity file found.
struct SessionAccountRead {
    enum class Kind {
        identity,   // a signed-in account
        loggedOut,  // a JSON object naming no account
        corrupt,    // not JSON, not an object, or an unusable account object
        absent,     // no path, no file, or unreadable bytes
    };

    Kind kind = Kind::absent;
    std::optional<AccountIdentity> identity;  // present exactly for `Kind::identity`

    bool operator==(const SessionAccountRead&) const = default;

    static SessionAccountRead of(Kind kind) { return {kind, std::nullopt}; }
    static SessionAccountRead signedIn(AccountIdentity identity) { return {Kind::identity, std::move(identity)}; }
};

} // namespace torvel
