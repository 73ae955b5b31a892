#pragma once

#include "Torvel/Jump/TerminalActivator.h"
#include "Torvel/Platform/Desktop/DesktopWindow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The terminal steps of the activator: how the terminal is named, and the claims of the
// multiplexers, the command-line terminals and the scripted ones. A claim answers whether it
// acted (raised a window, or started a tool that will); one that did nothing lets the chain go on.
namespace torvel::TerminalActivator {

struct KnownTerminal {
    std::string_view name;
    std::string_view bundleId;
};
// In detection order.
const std::vector<KnownTerminal>& knownTerminals();
// Agent desktop apps and agent IDEs, by bundle id.
bool isNativeAppBundle(const std::string& bundleId);
const std::vector<std::string>& supersetBundleIDs();

// The terminal's bundle id as the card's own, trustworthy environment gives it.
std::optional<std::string> trustedTerminalBundleId(const SessionSnapshot& session);
// "__CFBundleIdentifier" of the inherited environment, when nothing was captured.
std::optional<std::string> inheritedTerminalBundleId(const SessionSnapshot& session);
// The known terminal `termBundleId` names, when that app runs.
std::optional<std::string> runningInheritedTerminalName(const SessionSnapshot& session, const TerminalHost& host);
// The first known terminal that runs, "Terminal" when none is known to.
std::string detectRunningTerminal(const TerminalHost& host);
bool terminalAppBranchClaims(const std::optional<std::string>& trustedBundleId, const std::string& resolvedTerminal);
// The nearest regular app up the agent's ancestry that is neither a terminal nor an agent app
// (an editor hosting the agent); none unless the agent pid is still the card's process.
std::optional<std::string> resolveHostClientBundleId(const SessionSnapshot& session, const TerminalHost& host);

// What one jump knows while it walks the terminal steps.
struct JumpContext {
    const SessionSnapshot& session;
    const TerminalHost& host;
    DeferredFailure onFailure;
    std::vector<DesktopWindow> windows;   // bottom to top
    // The window of the first ancestor of the agent that owns one, in a trustworthy environment.
    std::optional<DesktopWindow> trustedWindow;

    bool activateTrustedWindow() const;
};

// The terminal's name: the trusted window's class, else the known terminal of the trusted bundle
// id, else `termApp`, else the running terminal of `termBundleId`, else the first one running.
std::string identifyTerminal(const JumpContext& context, const std::optional<std::string>& trustedBundleId);

// Raises a terminal by name: the trusted window, else the topmost window of that terminal.
bool bringToFront(const JumpContext& context, const std::string& name);
// The window whose title holds the folder's name, else the terminal raised by name.
bool activateTerminalWindow(const JumpContext& context, const std::string& fallbackName);

bool activateZellij(const JumpContext& context);
bool activateTmux(const JumpContext& context);
bool activateCmux(const JumpContext& context);
bool activateKitty(const JumpContext& context);
// WezTerm and the terminals built on it, told apart by their tool's name.
bool activateWezTermFamily(const JumpContext& context, const std::string& toolName);
// Warp's tab keys cannot be sent here: its window is raised.
bool activateWarp(const JumpContext& context);
// iTerm2's session by its id, else by tty or folder; script failures arrive later.
bool activateITerm(const JumpContext& context, const std::string& sessionId);
bool activateITermByTtyOrCwd(const JumpContext& context, const std::optional<std::string>& tty);
// Terminal.app's tab by tty or folder; a Terminal that is not running raises nothing.
JumpOutcome activateTerminalApp(const JumpContext& context, const std::optional<std::string>& tty);

} // namespace torvel::TerminalActivator
