#pragma once

#include "TorvelCore/AccountUsage/Accounts/AccountTagWords.h"

#include <optional>
#include <string>

namespace torvel {

// What the rest of the app asks of the usage meters, reached as `store.usageUpkeep()`: the
// refreshes when they are due, the island's surface they follow, and the account tag and
// environment a card shows. What a caller includes, so it does not rebuild with the meters' own work;
// `UsageState` is the one implementation.
class UsageUpkeep {
public:
    virtual std::optional<AccountTagWords> accountTagWords(const std::string& forSession) const = 0;
    // The display name of the card's Claude folder or Codex home.
    virtual std::optional<std::string> environmentLabel(const std::string& forSession) const = 0;
    virtual void refreshClaudeUsageIfStale() = 0;
    virtual void refreshLimitsIfDue(bool force) = 0;
    // The island's surface changed: refresh what is due, run the timer while usage shows.
    virtual void surfaceChanged() = 0;
    virtual void usageLoginNoticesSurfaceChanged(bool expanded) = 0;

protected:
    ~UsageUpkeep() = default;
};

} // namespace torvel
