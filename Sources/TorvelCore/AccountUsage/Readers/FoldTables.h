#pragma once

#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel::AccountUsageReader {

// The working tables of one fold, from which each account's meter is built.
struct FoldTables {
    // Account key to the signals of the folders that belong to it, in signal order.
    std::map<std::string, std::vector<const DirSignals*>> groups{};
    std::map<std::string, MeterProvider> providers{};
    std::map<std::string, std::vector<UsageReading>> attributed{};
    // Readings whose every window has reset, by the account they name.
    std::map<std::string, std::vector<UsageReading>> lapsed{};
    std::map<std::string, bool> checksOff{};
    std::set<std::string> claudeFolders{};
    std::set<std::string> latestSessionAccounts{};
    const std::map<std::string, ClaudeUsageScanner::Snapshot>* tokens = nullptr;
    const std::map<std::string, std::string>* accountEmails = nullptr;
    std::optional<TimePoint> now{};
    // Former accounts left out because their newest reading is more than a week old.
    std::set<std::string> expiredFormer{};
};

// The meter of one account key, or none: a blank meter, or an aged former account (then listed in
// `expiredFormer`). May settle the key's provider.
std::optional<AccountMeter> accountMeter(const std::string& key, FoldTables& tables);

} // namespace torvel::AccountUsageReader
