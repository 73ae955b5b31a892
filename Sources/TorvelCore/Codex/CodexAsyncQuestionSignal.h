#pragma once

#include "TorvelCore/Codex/CodexQuestion.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace torvel {

// What one read of a rollout says about questions the agent asked without stopping its turn.
struct CodexAsyncQuestionSignal {
    struct Asked {
        std::string callId;
        std::vector<CodexQuestion> questions;
        bool operator==(const Asked&) const = default;
    };
    struct Replied {
        std::vector<std::string> callIds;
        bool operator==(const Replied&) const = default;
    };
    // The person wrote something of their own, a reply named no call, or a turn ended.
    struct Cleared {
        bool operator==(const Cleared&) const = default;
    };

    std::variant<Asked, Replied, Cleared> value;

    bool operator==(const CodexAsyncQuestionSignal&) const = default;

    static CodexAsyncQuestionSignal asked(std::string callId, std::vector<CodexQuestion> questions) {
        return {Asked{std::move(callId), std::move(questions)}};
    }
    static CodexAsyncQuestionSignal replied(std::vector<std::string> callIds) { return {Replied{std::move(callIds)}}; }
    static CodexAsyncQuestionSignal cleared() { return {Cleared{}}; }

    const Asked* asAsked() const { return std::get_if<Asked>(&value); }
    const Replied* asReplied() const { return std::get_if<Replied>(&value); }
    bool isCleared() const { return std::holds_alternative<Cleared>(value); }
};

} // namespace torvel
