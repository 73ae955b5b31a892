#pragma once

#include "TorvelCore/Codex/CodexQuestion.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace torvel {

// What one read of a rollout says about the session's blocking question.
struct CodexQuestionSignal {
    struct Pending {
        std::string callId;
        std::vector<CodexQuestion> questions;
        bool operator==(const Pending&) const = default;
    };
    struct Answered {
        std::string callId;
        bool operator==(const Answered&) const = default;
    };
    // A turn ended without an answer in the same read.
    struct Cleared {
        bool operator==(const Cleared&) const = default;
    };

    std::variant<Pending, Answered, Cleared> value;

    bool operator==(const CodexQuestionSignal&) const = default;

    static CodexQuestionSignal pending(std::string callId, std::vector<CodexQuestion> questions) {
        return {Pending{std::move(callId), std::move(questions)}};
    }
    static CodexQuestionSignal answered(std::string callId) { return {Answered{std::move(callId)}}; }
    static CodexQuestionSignal cleared() { return {Cleared{}}; }

    const Pending* asPending() const { return std::get_if<Pending>(&value); }
    const Answered* asAnswered() const { return std::get_if<Answered>(&value); }
    bool isCleared() const { return std::holds_alternative<Cleared>(value); }
};

} // namespace torvel
