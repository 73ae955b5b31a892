#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace torvel {

class PanelStrings;

// Why bringing a session's terminal tab, pane or host app to the front failed, with the values
// the user's sentence needs. A plain value; equal when the case and every value are equal.
class JumpFailure {
public:
    enum class Kind {
        multiplexerUnreachable,
        paneNotFound,
        codexPaneUnproven,
        paneHeldElsewhere,
        automationDenied,
        accessibilityDenied,
        remoteControlDisabled,
        helperNotFound,
        spaceSwitchBlocked,
        terminalScriptingError,
        noForegroundClient,
    };

    // The multiplexer did not answer, or not usably; the detail says which.
    static JumpFailure multiplexerUnreachable(std::string detail) {
        return JumpFailure(Kind::multiplexerUnreachable, std::move(detail));
    }
    // The multiplexer no longer lists the pane; the last known id may be empty.
    static JumpFailure paneNotFound(std::string paneID) { return JumpFailure(Kind::paneNotFound, std::move(paneID)); }
    static JumpFailure codexPaneUnproven(bool hasHerdr) {
        JumpFailure failure(Kind::codexPaneUnproven);
        failure.flagValue = hasHerdr;
        return failure;
    }
    // The pane now belongs to another session, in `folder` (may be empty).
    static JumpFailure paneHeldElsewhere(std::string paneID, std::string folder) {
        JumpFailure failure(Kind::paneHeldElsewhere, std::move(paneID));
        failure.folderValue = std::move(folder);
        return failure;
    }
    static JumpFailure automationDenied(std::string target) {
        return JumpFailure(Kind::automationDenied, std::move(target));
    }
    static JumpFailure accessibilityDenied(std::string target) {
        return JumpFailure(Kind::accessibilityDenied, std::move(target));
    }
    static JumpFailure remoteControlDisabled(std::string terminal) {
        return JumpFailure(Kind::remoteControlDisabled, std::move(terminal));
    }
    static JumpFailure helperNotFound(std::string command) {
        return JumpFailure(Kind::helperNotFound, std::move(command));
    }
    static JumpFailure spaceSwitchBlocked(bool switchOnActivateEnabled) {
        JumpFailure failure(Kind::spaceSwitchBlocked);
        failure.flagValue = switchOnActivateEnabled;
        return failure;
    }
    // `code` is the script error number, 0 when the terminal gave none.
    static JumpFailure terminalScriptingError(std::int64_t code) {
        JumpFailure failure(Kind::terminalScriptingError);
        failure.codeValue = code;
        return failure;
    }
    static JumpFailure noForegroundClient() { return JumpFailure(Kind::noForegroundClient); }

    Kind kind() const { return caseKind; }
    // The one text value of the cases that carry one: the detail, pane id, target, terminal or
    // command; empty for the others.
    const std::string& text() const { return textValue; }
    const std::string& folder() const { return folderValue; }
    // `hasHerdr` or `switchOnActivateEnabled`; false for the other cases.
    bool flag() const { return flagValue; }
    std::int64_t code() const { return codeValue; }

    // The case with its values, as the diagnostic log lines print it:
    // `paneHeldElsewhere(paneID: "%3", folder: "/work/app")`.
    std::string description() const;

    // The sentence the user reads, in the given wording, or in the core's English.
    std::string userMessage(const PanelStrings& strings) const;
    std::string userMessage() const;
    // The settings page that can mend the failure; none for most.
    std::optional<std::string> settingsDeepLink() const;

    bool operator==(const JumpFailure&) const = default;

private:
    explicit JumpFailure(Kind kind, std::string text = {}) : caseKind(kind), textValue(std::move(text)) {}

    Kind caseKind;
    std::string textValue;
    std::string folderValue;
    bool flagValue = false;
    std::int64_t codeValue = 0;
};

} // namespace torvel
