#pragma once

#include <functional>

namespace torvel {

// What the store still asks of the Claude Code integration: the subagent progress it brings
// into parent cards.
struct ClaudeCodeIntegration {
    // Recomputes each card's subagent progress presentation.
    std::function<void()> refreshProgressPresentation;

    static ClaudeCodeIntegration standIn();
};

} // namespace torvel
