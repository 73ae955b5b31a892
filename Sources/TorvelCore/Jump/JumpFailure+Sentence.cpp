/*
 * Turns a jump failure into a sentence for the user and, for some kinds, a link to the settings
 * pane that can help. `sentence` picks the `PanelStrings` entry by kind and fills it from the
 * failure's text, folder, flag or code. Both `JumpFailure::userMessage` forms go through it, the
 * one without an argument with English strings. The `JumpOutcome` methods pass on to the failure
 * they hold and give nothing for an outcome that is not a failure.
 */
#include "TorvelCore/Jump/JumpFailureSentence.h"
#include "TorvelCore/Jump/JumpOutcome.h"

#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

namespace torvel {

namespace {

// The sentences other than the one for 0 receive the code as text, so the user can quote it: -1743
// gives `jumpTerminalAutomationDenied("-1743")`. A code not listed, such as -50, ends in
// `jumpTerminalRejected` with its number.
std::string appleScriptMessage(std::int64_t code, const PanelStrings& strings) {
    const std::string number = std::to_string(code);
    switch (code) {
    case 0: return strings.jumpTerminalRefusedNoReason();
    case -1743: return strings.jumpTerminalAutomationDenied(number);
    case -1728: return strings.jumpTerminalNoSuchTab(number);
    case -10000: return strings.jumpTerminalUnscriptableWindow(number);
    case -600: return strings.jumpTerminalNotRunning(number);
    case -609: return strings.jumpTerminalConnectionLost(number);
    case -1708: return strings.jumpTerminalCommandNotUnderstood(number);
    default: return strings.jumpTerminalRejected(number);
    }
}

} // namespace

std::string sentence(const JumpFailure& failure, const PanelStrings& strings) {
    using Kind = JumpFailure::Kind;
    switch (failure.kind()) {
    case Kind::multiplexerUnreachable: return strings.jumpMultiplexerUnreachable(failure.text());
    case Kind::paneNotFound:
        // Empty text means no pane was known, which needs a sentence without a gap for its name.
        return failure.text().empty() ? strings.jumpPaneNotFoundNoPane() : strings.jumpPaneNotFound(failure.text());
    case Kind::codexPaneUnproven:
        // The flag tells whether herdr could be asked at all; false selects the sentence for no
        // herdr.
        return failure.flag() ? strings.jumpCodexPaneUnproven() : strings.jumpCodexPaneUnprovenNoHerdr();
    case Kind::paneHeldElsewhere: {
        // The other session's folder is named by its last component only.
        const std::string component = PathString::lastPathComponent(failure.folder());
        return component.empty() ? strings.jumpPaneHeldElsewhereNoFolder(failure.text())
                                 : strings.jumpPaneHeldElsewhere(failure.text(), component);
    }
    case Kind::automationDenied: return strings.jumpAutomationDenied(failure.text());
    case Kind::accessibilityDenied: return strings.jumpAccessibilityDenied(failure.text());
    // The text is lowercased before the search, so "Kitty" and "kitty" are treated alike.
    case Kind::remoteControlDisabled:
        // kitty has its own switch, so its sentence names the exact setting.
        return Text::contains(Text::lowercased(failure.text()), "kitty")
                   ? strings.jumpKittyRemoteControlDisabled()
                   : strings.jumpRemoteControlDisabled(failure.text());
    case Kind::helperNotFound: return strings.jumpHelperNotFound(failure.text());
    case Kind::spaceSwitchBlocked:
        return failure.flag() ? strings.jumpSpaceSwitchBlockedSettingOn() : strings.jumpSpaceSwitchBlockedSettingOff();
    case Kind::terminalScriptingError: return appleScriptMessage(failure.code(), strings);
    case Kind::noForegroundClient: return strings.jumpNoForegroundClient();
    }
    // Reached just by a value outside the listed kinds. The switch has no default, which lets a
    // compiler with that warning on point out a newly added kind.
    return strings.jumpNoForegroundClient();
}

std::string JumpFailure::userMessage(const PanelStrings& strings) const { return sentence(*this, strings); }

std::string JumpFailure::userMessage() const { return sentence(*this, EnglishPanelStrings()); }

std::optional<std::string> JumpFailure::settingsDeepLink() const {
    constexpr std::string_view automation =
        "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Automation";
    switch (caseKind) {
    case Kind::automationDenied: return std::string(automation);
    case Kind::terminalScriptingError:
        // This code is the scripting error that means automation was denied, so it leads to the
        // same pane as `automationDenied`; other codes have no setting to offer.
        if (codeValue == -1743) return std::string(automation);
        return std::nullopt;
    case Kind::accessibilityDenied:
        return "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Accessibility";
    case Kind::spaceSwitchBlocked:
        // The link is given while the setting is off; with it already on, there is nothing to
        // switch there.
        if (!flagValue) return "x-apple.systempreferences:com.apple.Desktop-Settings.extension?switch-space-on-active";
        return std::nullopt;
    // A new kind gets no link until it is given a case here.
    default: return std::nullopt;
    }
}

std::optional<std::string> JumpOutcome::userMessage(const PanelStrings& strings) const {
    // The failure is read only past this test, since other outcomes have none to read.
    if (!isFailure()) return std::nullopt;
    return failureValue->userMessage(strings);
}

std::optional<std::string> JumpOutcome::userMessage() const {
    if (!isFailure()) return std::nullopt;
    return failureValue->userMessage();
}

std::optional<std::string> JumpOutcome::settingsDeepLink() const {
    if (!isFailure()) return std::nullopt;
    return failureValue->settingsDeepLink();
}

} // namespace torvel
