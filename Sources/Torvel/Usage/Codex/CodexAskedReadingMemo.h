#pragma once

#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace torvel {

// The readings Codex gave when asked, by home, until the home reader has taken them in: the ask
// landing stores on the main thread while a background refresh reads. Homes are compared in key
// form under `homeDir`.
class CodexAskedReadingMemo {
public:
    explicit CodexAskedReadingMemo(std::string homeDir) : homeDir(std::move(homeDir)) {}

    static CodexAskedReadingMemo& shared();

    // The home's asked reading while it is the home's account's and one of its windows has not
    // reset yet; an entry that is neither is dropped.
    std::optional<AccountUsageReader::UsageReading> reading(const std::string& forHome,
                                                            const std::optional<std::string>& account, TimePoint now);
    void store(const std::string& home, AccountUsageReader::UsageReading reading, std::optional<std::string> account);
    // Whether there was an entry.
    bool forget(const std::string& home);

private:
    struct Entry {
        AccountUsageReader::UsageReading reading;
        std::optional<std::string> account;
    };

    const std::string homeDir;
    std::mutex lock;
    std::map<std::string, Entry> entries;
};

} // namespace torvel
