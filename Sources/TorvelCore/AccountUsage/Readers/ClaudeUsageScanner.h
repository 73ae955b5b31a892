#pragma once

#include "TorvelCore/AccountUsage/Model/ClaudeUsageTotals.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Counts the tokens Claude Code's transcripts record for one configuration folder: the last five
// hours, today, and the output of each of the last twelve hours. Run again and again over growing
// files: a kept `FileCache` makes each scan read only what was appended since the last one.
namespace torvel::ClaudeUsageScanner {

inline constexpr std::size_t sparklineHours = 12;

struct Snapshot {
    ClaudeUsageTotals last5h{};
    ClaudeUsageTotals today{};
    // Oldest hour first; the last element is the hour that ends now.
    std::vector<std::int64_t> hourlyOutputTokens = std::vector<std::int64_t>(sparklineHours, 0);
    TimePoint scannedAt{};
    // Session id to its transcript, for every transcript found whatever its age.
    std::map<std::string, std::string> transcripts{};

    bool operator==(const Snapshot&) const = default;
};

// What the caller keeps of a folder's transcripts between scans. One scan at a time per cache.
struct FileCache {
    struct CachedMessage {
        TimePoint timestamp{};
        ClaudeUsageTotals usage{};   // `messageCount` 1

        bool operator==(const CachedMessage&) const = default;
    };

    struct FileEntry {
        // Just past the last line feed read; a partial last line is read again from its start.
        std::uint64_t consumedBytes = 0;
        // The messages still inside the window, in file order.
        std::vector<CachedMessage> entries{};
        // Every message id counted from this file: a reply is logged on several lines.
        std::unordered_set<std::string> seenIds{};
    };

    std::unordered_map<std::string, FileEntry> files{};
};

struct AssistantUsage {
    TimePoint timestamp{};
    std::string messageId{};
    ClaudeUsageTotals usage{};

    bool operator==(const AssistantUsage&) const = default;
};

Snapshot scan(std::string_view claudeHome, TimePoint now, FileCache& cache);
Snapshot scan(std::string_view claudeHome, TimePoint now);

// One transcript line: an "assistant" record with a time, a message id and its token usage.
std::optional<AssistantUsage> parseAssistantUsage(std::string_view line);

// An internet date-time with or without a fraction of a second.
std::optional<TimePoint> parseISO8601(std::string_view text);

// A token count in a few characters: up to 999 as it is, then with one decimal and "K", "M" or
// "B", a ".0" dropped ("1.5K", "2K").
std::string formatTokens(std::int64_t count);

} // namespace torvel::ClaudeUsageScanner
