#pragma once

#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/AccountUsage/Accounts/AccountTagWords.h"

#include <optional>
#include <string>

namespace torvel {

// The account a card shows (Store/Cards/AppState+AccountTags.cpp).
class AppStateAccountTags : public StoreTopic<AppStateAccountTags> {
public:
    std::optional<AccountTagWords> accountTagWords(const std::string& forSession) const;
};

} // namespace torvel
