/*
 * Works out which single drawer is open by returning a new optional key and changing neither
 * argument.
 */
#include "TorvelCore/UsagePanel/UsageDetailsKey.h"

#include <algorithm>

namespace torvel {

std::optional<UsageDetailsKey> UsageDetailsKey::toggled(const std::optional<UsageDetailsKey>& open,
                                                        const UsageDetailsKey& key) {
    if (open == key) return std::nullopt;
    return key;
}

std::optional<UsageDetailsKey> UsageDetailsKey::reconciled(const std::optional<UsageDetailsKey>& open,
                                                           const std::vector<std::string>& keeping) {
    // A closed drawer leaves here as well, so an empty `open` is never dereferenced.
    if (!open || std::find(keeping.begin(), keeping.end(), open->accountID) != keeping.end()) return open;
    return std::nullopt;
}

} // namespace torvel
