/*
 * Tells whether the user is looking at a session, in two stages. isTerminalFrontmostForSession
 * compares the active window with the session's terminal, by process where it can and by name
 * otherwise. isSessionTabVisible starts from that answer and narrows it to the pane or tab, asking
 * the multiplexer first and the terminal itself second.
 */
#include "Torvel/Terminal/TerminalVisibilityDetector.h"

#include "Torvel/Jump/TerminalActivator.h"
#include "Torvel/Jump/TerminalIdentity.h"
#include "Torvel/Terminal/TerminalTabProbes.h"
#include "TorvelCore/Jump/HerdrStrategy.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <cctype>

namespace torvel::TerminalVisibilityDetector {
namespace {

bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

TerminalVisibility answer(bool known) { return known ? TerminalVisibility::visible : TerminalVisibility::notVisible; }

// Terminals that show one session per window, so a frontmost window is the session's tab.
bool showsOneSessionPerWindow(const std::string& name) {
    // Matched as whole names, unlike the substring checks for kitty and wez further down.
    const std::string key = Text::lowercased(name);
    return key == "xterm" || key == "alacritty";
}

struct Front {
    DesktopWindow window;
    std::optional<std::string> terminalName;
};

// Gives nothing when no window is active or when the active id is not in the list that was read.
std::optional<Front> frontWindow(const std::vector<DesktopWindow>& windows, std::optional<std::uint32_t> active) {
    if (!active) return std::nullopt;
    for (const DesktopWindow& window : windows)
        if (window.id == *active) return Front{window, TerminalIdentity::terminalName(window.windowClass)};
    return std::nullopt;
}

} // namespace

TerminalVisibility isTerminalFrontmostForSession(const TerminalHost& host, const SessionSnapshot& session) {
    if (!host.desktop || !host.desktop->isAvailable()) return TerminalVisibility::unknown;
    const std::vector<DesktopWindow> windows = host.desktop->windows();
    const auto front = frontWindow(windows, host.desktop->activeWindow());
    if (!front) return TerminalVisibility::notVisible;
    const bool trustworthy = HerdrStrategy::envIsTrustworthy(TerminalActivator::sessionEnvironment(session));
    // The process route needs a trustworthy environment and a known cliPid. When it finds a window
    // its answer is final; otherwise the names are compared.
    if (trustworthy && session.cliPid) {
        const auto terminal = TerminalIdentity::trustedTerminalWindow(
            ProcessIdentity{*session.cliPid, session.cliStartTime}, host.isLive, windows, host.parentOf, session.cwd);
        // Windows are compared by owning process, not by window id.
        if (terminal) return answer(terminal->pid == front->window.pid);
    }
    // Inside a multiplexer only the terminal's name is known.
    if (!nonEmpty(session.termApp)) return TerminalVisibility::unknown;
    const std::string app = Text::lowercased(*session.termApp);
    if (app == "tmux" || app == "screen" || app == "zellij") return TerminalVisibility::unknown;
    if (!front->terminalName) return TerminalVisibility::notVisible;
    const std::string name = Text::lowercased(*front->terminalName);
    // Either name may contain the other: a termApp of "WezTerm" matches a front window named
    // "wezterm-gui".
    return answer(name.find(app) != std::string::npos || app.find(name) != std::string::npos);
}

TerminalVisibility isSessionTabVisible(const TerminalHost& host, const SessionSnapshot& session) {
    const TerminalVisibility frontmost = isTerminalFrontmostForSession(host, session);
    // A terminal that is not in front cannot show the tab, so no tool is asked.
    if (frontmost == TerminalVisibility::notVisible) return frontmost;
    // An active pane passes the frontmost answer on, so unknown stays unknown, while an inactive
    // pane is notVisible even when the window could not be told. Zellij is tried before tmux.
    if (nonEmpty(session.zellijPaneId))
        return TerminalTabProbes::isZellijPaneActive(host, session.zellijPaneId, session.zellijSessionName)
                   ? frontmost
                   : TerminalVisibility::notVisible;
    if (nonEmpty(session.tmuxPane))
        return TerminalTabProbes::isTmuxPaneActive(host, *session.tmuxPane, session.tmuxEnv)
                   ? frontmost
                   : TerminalVisibility::notVisible;
    // Past this line the terminal is known to be in front, which also means that host.desktop is
    // set.
    if (frontmost == TerminalVisibility::unknown) return frontmost;
    const std::string app = Text::lowercased(session.termApp.value_or(""));
    // The windows are read afresh, so the front one may have gone or have no known name; the
    // session's own termApp then stands in.
    const auto front = frontWindow(host.desktop->windows(), host.desktop->activeWindow());
    const std::string name = front && front->terminalName ? Text::lowercased(*front->terminalName) : app;
    if (name.find("kitty") != std::string::npos) return answer(TerminalTabProbes::isKittyWindowActive(host, session));
    if (name.find("wez") != std::string::npos)
        return answer(TerminalTabProbes::isWeztermFamilyTabActive(host, session, "wezterm", {}));
    if (showsOneSessionPerWindow(name)) return TerminalVisibility::visible;
    return TerminalVisibility::unknown;
}

} // namespace torvel::TerminalVisibilityDetector
