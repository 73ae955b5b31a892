#include "TorvelCore/Jump/JumpFailure.h"

#include "TorvelCore/Jump/QuotedText.h"

namespace torvel {

std::string JumpFailure::description() const {
    using QuotedText::quoted;
    const auto flagText = [this] { return std::string(flagValue ? "true" : "false"); };
    switch (caseKind) {
    case Kind::multiplexerUnreachable: return "multiplexerUnreachable(" + quoted(textValue) + ")";
    case Kind::paneNotFound: return "paneNotFound(paneID: " + quoted(textValue) + ")";
    case Kind::codexPaneUnproven: return "codexPaneUnproven(hasHerdr: " + flagText() + ")";
    case Kind::paneHeldElsewhere:
        return "paneHeldElsewhere(paneID: " + quoted(textValue) + ", folder: " + quoted(folderValue) + ")";
    case Kind::automationDenied: return "automationDenied(target: " + quoted(textValue) + ")";
    case Kind::accessibilityDenied: return "accessibilityDenied(target: " + quoted(textValue) + ")";
    case Kind::remoteControlDisabled: return "remoteControlDisabled(terminal: " + quoted(textValue) + ")";
    case Kind::helperNotFound: return "helperNotFound(command: " + quoted(textValue) + ")";
    case Kind::spaceSwitchBlocked: return "spaceSwitchBlocked(switchOnActivateEnabled: " + flagText() + ")";
    case Kind::terminalScriptingError: return "terminalScriptingError(code: " + std::to_string(codeValue) + ")";
    case Kind::noForegroundClient: return "noForegroundClient";
    }
    return "unknown";
}

} // namespace torvel
