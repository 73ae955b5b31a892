#include "Torvel/Usage/ClaudeUsageAskChildren.h"

namespace torvel {

ClaudeUsageAskChildren ClaudeUsageAskChildren::standIn() {
    ClaudeUsageAskChildren children;
    children.livePids = [] { return std::vector<std::int32_t>(); };
    return children;
}

} // namespace torvel
