#pragma once

#include <functional>
#include <string>

namespace torvel {

// What the store asks of the usage work on each card: which usage account the card runs under.
struct UsageState {
    std::function<void(const std::string& sessionId)> maybeResolveAccount;

    // Until usage is read no card is tied to an account.
    static UsageState standIn();
};

} // namespace torvel
