#pragma once

#include "TorvelCore/AccountUsage/Display/UsageWindowKind.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// One details drawer: an account's five-hour or weekly window.
struct UsageDetailsKey {
    std::string accountID;
    UsageWindowKind window = UsageWindowKind::fiveHour;

    bool operator==(const UsageDetailsKey&) const = default;

    // The same key closes its drawer; any other replaces the open one in one step.
    static std::optional<UsageDetailsKey> toggled(const std::optional<UsageDetailsKey>& open,
                                                  const UsageDetailsKey& key);
    // The open drawer stays only while its account is among `keeping`.
    static std::optional<UsageDetailsKey> reconciled(const std::optional<UsageDetailsKey>& open,
                                                     const std::vector<std::string>& keeping);
};

} // namespace torvel
