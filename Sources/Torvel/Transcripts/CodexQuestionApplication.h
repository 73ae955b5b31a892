#pragma once

#include <variant>

namespace torvel {

// What applying one transcript ask signal did to a card.
struct CodexQuestionApplication {
    // The card now waits on an ask from the transcript; `fresh` when the wait is new to the user.
    struct MarkedWaiting {
        bool fresh = false;
        bool operator==(const MarkedWaiting&) const = default;
    };
    struct ClearedWaiting {
        bool operator==(const ClearedWaiting&) const = default;
    };
    struct Ignored {
        bool operator==(const Ignored&) const = default;
    };

    std::variant<MarkedWaiting, ClearedWaiting, Ignored> value;

    bool operator==(const CodexQuestionApplication&) const = default;

    static CodexQuestionApplication markedWaiting(bool fresh) { return {MarkedWaiting{fresh}}; }
    static CodexQuestionApplication clearedWaiting() { return {ClearedWaiting{}}; }
    static CodexQuestionApplication ignored() { return {Ignored{}}; }

    bool isIgnored() const { return std::holds_alternative<Ignored>(value); }
    bool isFreshWait() const {
        const auto* marked = std::get_if<MarkedWaiting>(&value);
        return marked && marked->fresh;
    }
};

} // namespace torvel
