#pragma once

#include <optional>
#include <string>

namespace torvel {

// Where the user can answer a question instead of in the island: a desktop app of a given name,
// the terminal or multiplexer pane the session runs in, or a place nothing tells. A plain value.
class QuestionJumpDestination {
public:
    enum class Kind { app, terminal, unknown };

    static QuestionJumpDestination app(std::string name) { return {Kind::app, std::move(name)}; }
    static QuestionJumpDestination terminal() { return {Kind::terminal, {}}; }
    static QuestionJumpDestination unknown() { return {Kind::unknown, {}}; }

    Kind kind() const { return caseKind; }
    // The app's display name; none for the two cases without one.
    std::optional<std::string> appName() const {
        if (caseKind != Kind::app) return std::nullopt;
        return name;
    }

    bool operator==(const QuestionJumpDestination&) const = default;

private:
    QuestionJumpDestination(Kind kind, std::string name) : caseKind(kind), name(std::move(name)) {}

    Kind caseKind;
    std::string name;  // empty unless `app`
};

} // namespace torvel
