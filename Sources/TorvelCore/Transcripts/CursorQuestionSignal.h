#pragma once

#include <string>
#include <utility>
#include <variant>

namespace torvel {

// A Cursor transcript's question to the user: still open (with its text), or answered or withdrawn.
struct CursorQuestionSignal {
    struct Pending {
        std::string prompt;
        bool operator==(const Pending&) const = default;
    };
    struct Cleared {
        bool operator==(const Cleared&) const = default;
    };

    std::variant<Pending, Cleared> value;

    bool operator==(const CursorQuestionSignal&) const = default;

    static CursorQuestionSignal pending(std::string prompt) { return {Pending{std::move(prompt)}}; }
    static CursorQuestionSignal cleared() { return {Cleared{}}; }

    const Pending* asPending() const { return std::get_if<Pending>(&value); }
    bool isCleared() const { return std::holds_alternative<Cleared>(value); }
};

} // namespace torvel
