#pragma once

#include "TorvelCore/Jump/JumpFailure.h"

#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace torvel {

// How one attempt to bring a session to the front ended. `notApplicable` means the route that
// answered does not apply to the card; wherever it is recorded it counts as no failure.
class JumpOutcome {
public:
    enum class Kind { succeeded, failed, notApplicable };

    // `via` names the route that brought the destination forward ("herdr", "claude-app" ...).
    static JumpOutcome succeeded(std::string via) { return JumpOutcome(Kind::succeeded, std::move(via), {}); }
    static JumpOutcome failed(JumpFailure failure) { return JumpOutcome(Kind::failed, {}, std::move(failure)); }
    static JumpOutcome notApplicable() { return JumpOutcome(Kind::notApplicable, {}, {}); }

    Kind kind() const { return caseKind; }
    bool isFailure() const { return caseKind == Kind::failed; }
    // The route of a success; none for the other cases.
    std::optional<std::string> via() const {
        if (caseKind != Kind::succeeded) return std::nullopt;
        return viaValue;
    }
    const std::optional<JumpFailure>& failure() const { return failureValue; }

    // The case with its value, as the "Jump" log line prints it: `succeeded(via: "herdr")`,
    // `failed(noForegroundClient)`, `notApplicable`.
    std::string description() const;

    // The failure's sentence and settings page; none unless the jump failed.
    std::optional<std::string> userMessage(const PanelStrings& strings) const;
    std::optional<std::string> userMessage() const;
    std::optional<std::string> settingsDeepLink() const;

    bool operator==(const JumpOutcome&) const = default;

private:
    JumpOutcome(Kind kind, std::string via, std::optional<JumpFailure> failure)
        : caseKind(kind), viaValue(std::move(via)), failureValue(std::move(failure)) {}

    Kind caseKind;
    std::string viaValue;
    std::optional<JumpFailure> failureValue;
};

// How test failures print an outcome.
inline void PrintTo(const JumpOutcome& outcome, std::ostream* stream) { *stream << outcome.description(); }

} // namespace torvel
