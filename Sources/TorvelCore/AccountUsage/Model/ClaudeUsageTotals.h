#pragma once

#include <cstdint>

namespace torvel {

// Token and message totals of one period, counted locally from an agent's transcripts.
struct ClaudeUsageTotals {
    std::int64_t inputTokens = 0;
    std::int64_t outputTokens = 0;
    std::int64_t cacheCreationTokens = 0;
    std::int64_t cacheReadTokens = 0;
    // A period without messages counts as no tokens, whatever its token counts say.
    std::int64_t messageCount = 0;

    bool operator==(const ClaudeUsageTotals&) const = default;
};

} // namespace torvel
