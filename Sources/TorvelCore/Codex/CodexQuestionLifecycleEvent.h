#pragma once

#include "TorvelCore/Codex/CodexQuestion.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace torvel {

// One event in the life of Codex blocking questions, in the order the lines produced them.
struct CodexQuestionLifecycleEvent {
    struct Pending {
        std::string callId;
        std::vector<CodexQuestion> questions;
        std::optional<std::string> turnId;  // the turn current when the call was read
        bool operator==(const Pending&) const = default;
    };
    struct Output {
        std::string callId;
        bool hasHumanAnswers = false;
        bool operator==(const Output&) const = default;
    };
    struct TurnEnded {
        std::optional<std::string> turnId;
        bool operator==(const TurnEnded&) const = default;
    };

    std::variant<Pending, Output, TurnEnded> value;

    bool operator==(const CodexQuestionLifecycleEvent&) const = default;

    static CodexQuestionLifecycleEvent pending(std::string callId, std::vector<CodexQuestion> questions,
                                               std::optional<std::string> turnId) {
        return {Pending{std::move(callId), std::move(questions), std::move(turnId)}};
    }
    static CodexQuestionLifecycleEvent output(std::string callId, bool hasHumanAnswers) {
        return {Output{std::move(callId), hasHumanAnswers}};
    }
    static CodexQuestionLifecycleEvent turnEnded(std::optional<std::string> turnId) {
        return {TurnEnded{std::move(turnId)}};
    }

    const Pending* asPending() const { return std::get_if<Pending>(&value); }
};

} // namespace torvel
