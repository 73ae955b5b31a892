#include "Torvel/Usage/ClaudeUsageAskChildren.h"

namespace torvel {

ClaudeUsageAskChildren ClaudeUsageAskChildren::standIn() {
    ClaudeUsageAskChildren children;
    children.livePids = [] { return std::vector<std::int32_t>(); };
    return children;
}

bool ClaudeUsageAskChildren::contains(std::int32_t, TimePoint,
                                      const std::function<std::optional<TimePoint>(std::int32_t pid)>&) {
    return false;
}

} // namespace torvel
