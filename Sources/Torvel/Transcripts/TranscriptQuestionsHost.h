#pragma once

#include "Torvel/Codex/CodexAppAsk.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

struct StatusEngine;

// What the transcript questions need of the store: the engine their inputs run through, the open
// asks of Codex desktop-app rollouts, and who wrote a rollout.
class TranscriptQuestionsHost {
public:
    virtual ~TranscriptQuestionsHost() = default;

    virtual const StatusEngine& engine() const = 0;
    // Per card, oldest first; no empty list is kept.
    virtual std::map<std::string, std::vector<CodexAppAsk>>& codexAppAsks() = 0;
    virtual std::optional<std::string> codexRolloutOriginator(const std::string& atPath) = 0;
};

} // namespace torvel
