/*
 * Turns a failure into the text a diagnostic log line prints: the case name, then its labelled
 * values in parentheses. The cases share a few storage fields, so the switch decides which field a
 * case prints and under which label. Text passes through QuotedText, which keeps control
 * characters from splitting the line.
 */
#include "TorvelCore/Jump/JumpFailure.h"

#include "TorvelCore/Jump/QuotedText.h"

namespace torvel {

std::string JumpFailure::description() const {
    const auto flagText = [this] { return std::string(flagValue ? "true" : "false"); };
    switch (caseKind) {
    case Kind::multiplexerUnreachable: return "multiplexerUnreachable(" + QuotedText::quoted(textValue) + ")";
    case Kind::paneNotFound: return "paneNotFound(paneID: " + QuotedText::quoted(textValue) + ")";
    case Kind::codexPaneUnproven: return "codexPaneUnproven(hasHerdr: " + flagText() + ")";
    case Kind::paneHeldElsewhere:
        return "paneHeldElsewhere(paneID: " + QuotedText::quoted(textValue) + ", folder: " + QuotedText::quoted(folderValue) + ")";
    case Kind::automationDenied: return "automationDenied(target: " + QuotedText::quoted(textValue) + ")";
    case Kind::accessibilityDenied: return "accessibilityDenied(target: " + QuotedText::quoted(textValue) + ")";
    case Kind::remoteControlDisabled: return "remoteControlDisabled(terminal: " + QuotedText::quoted(textValue) + ")";
    case Kind::helperNotFound: return "helperNotFound(command: " + QuotedText::quoted(textValue) + ")";
    case Kind::spaceSwitchBlocked: return "spaceSwitchBlocked(switchOnActivateEnabled: " + flagText() + ")";
    case Kind::terminalScriptingError: return "terminalScriptingError(code: " + std::to_string(codeValue) + ")";
    case Kind::noForegroundClient: return "noForegroundClient";
    }
    // Reached only when the kind matches no enumerator above. With no default label, compilers can
    // warn when a new kind lacks its own text.
    return "unknown";
}

} // namespace torvel
