#pragma once

#include "TorvelCore/AccountUsage/Codex/CodexUsageReader.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace torvel {

// Each rollout's reading for as long as its modification time stays the same, a rollout without
// one included. Any thread; the read runs outside the lock.
class CodexReadingMemo {
public:
    static constexpr std::size_t limit = 2'048;

    using Read = std::function<std::optional<CodexUsageReader::Reading>(const CodexUsageReader::Rollout&)>;

    std::optional<CodexUsageReader::Reading> reading(const CodexUsageReader::Rollout& forRollout, const Read& read);

private:
    struct Entry {
        TimePoint modifiedAt{};
        std::optional<CodexUsageReader::Reading> reading;
    };

    std::mutex lock;
    std::map<std::string, Entry> entries;
};

} // namespace torvel
