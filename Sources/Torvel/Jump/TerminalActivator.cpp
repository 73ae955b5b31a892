#include "Torvel/Jump/TerminalActivator.h"

#include "Torvel/Jump/AppCardClaims.h"
#include "Torvel/Jump/TerminalIdentity.h"
#include "TorvelCore/Jump/HerdrStrategy.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <cctype>
#include <memory>

namespace torvel::TerminalActivator {
namespace {

bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

// Late failures reach the presenter once per jump, whichever background step finds one first.
DeferredFailure once(const DeferredFailure& onDeferredFailure) {
    auto reported = std::make_shared<std::atomic<bool>>(false);
    return [reported, onDeferredFailure](const JumpFailure& failure) {
        if (!onDeferredFailure || reported->exchange(true)) return;
        onDeferredFailure(failure);
    };
}

void activateWindowOf(const TerminalHost& host, std::optional<std::int32_t> clientPid,
                      const std::optional<std::string>& cwd) {
    if (!clientPid || !host.desktop) return;
    const auto window =
        TerminalIdentity::windowOfNearestAncestor(*clientPid, host.desktop->windows(), host.parentOf, cwd);
    if (window) host.desktop->activate(window->id);
}

// A zellij client runs on a terminal of its own (the server has none) and names its session
// among its arguments when it was attached by name; a lone client needs no name.
std::optional<std::int32_t> zellijClientPid(const TerminalHost& host, const std::optional<std::string>& sessionName) {
    if (!host.allPids) return std::nullopt;
    std::vector<std::int32_t> clients;
    std::optional<std::int32_t> named;
    for (const std::int32_t pid : host.allPids()) {
        const auto path = host.executablePath ? host.executablePath(pid) : std::nullopt;
        if (!path || std::filesystem::path(*path).filename().string() != "zellij") continue;
        if (!host.ttyForPid || !host.ttyForPid(pid)) continue;
        clients.push_back(pid);
        const auto arguments = host.arguments ? host.arguments(pid) : std::nullopt;
        if (!named && nonEmpty(sessionName) && arguments &&
            std::find(arguments->begin(), arguments->end(), *sessionName) != arguments->end())
            named = pid;
    }
    if (named) return named;
    if (clients.size() == 1) return clients.front();
    return std::nullopt;
}

struct Claims {
    const SessionSnapshot& session;
    const TerminalHost& host;
    DeferredFailure onFailure;
    std::vector<DesktopWindow> windows;
    std::optional<DesktopWindow> trustedWindow;

    bool activateTrustedWindow() const {
        return trustedWindow && host.desktop && host.desktop->activate(trustedWindow->id);
    }

    bool zellij() const {
        const auto tool = host.findBinary("zellij");
        const auto client = zellijClientPid(host, session.zellijSessionName);
        if (!tool && !client) return false;
        const TerminalHost copy = host;
        const auto paneId = session.zellijPaneId;
        const auto sessionName = session.zellijSessionName;
        const auto cwd = session.cwd;
        host.runInBackground([copy, tool, client, paneId, sessionName, cwd] {
            activateWindowOf(copy, client, cwd);
            const auto pane = parseZellijPaneId(paneId);
            if (!tool || !pane) return;
            std::vector<std::string> sessionArguments;
            if (nonEmpty(sessionName)) sessionArguments = {"--session", *sessionName};
            auto listArguments = sessionArguments;
            listArguments.insert(listArguments.end(), {"action", "list-panes", "--json", "--tab"});
            const auto listing = copy.runTool(*tool, listArguments);
            if (!listing) return;
            const auto tab = zellijTabForPane(*listing, *pane);
            if (!tab) return;
            auto goArguments = sessionArguments;
            goArguments.insert(goArguments.end(), {"action", "go-to-tab", std::to_string(*tab)});
            copy.runTool(*tool, goArguments);
        });
        return true;
    }

    bool tmux() const {
        const auto tool = host.findBinary("tmux");
        if (!tool) return false;
        const TerminalHost copy = host;
        const std::string pane = *session.tmuxPane;
        const auto env = tmuxProcessEnv(session.tmuxEnv);
        const auto clientTty = session.tmuxClientTty;
        const auto cwd = session.cwd;
        host.runInBackground([copy, tool, pane, env, clientTty, cwd] {
            std::vector<std::string> switchArguments{"switch-client"};
            if (nonEmpty(clientTty)) switchArguments.insert(switchArguments.end(), {"-c", *clientTty});
            switchArguments.insert(switchArguments.end(), {"-t", pane});
            copy.runTool(*tool, switchArguments, env);
            copy.runTool(*tool, {"select-window", "-t", pane}, env);
            copy.runTool(*tool, {"select-pane", "-t", pane}, env);
            // The terminal that shows tmux is the one around its client, not around the server.
            const auto clients = copy.runTool(*tool, {"list-clients", "-F", "#{client_tty} #{client_pid}"}, env);
            if (clients) activateWindowOf(copy, tmuxClientPid(*clients, clientTty), cwd);
        });
        return true;
    }

    bool kitty() const {
        auto tool = host.findBinary("kitten");
        std::vector<std::string> prefix{"@"};
        if (!tool) tool = host.findBinary("kitty");
        const bool raised = activateTrustedWindow();
        if (!tool) return raised;
        if (const auto target = kittyListenTarget(sessionEnvironment(session), host))
            prefix.insert(prefix.end(), {"--to", *target});
        const TerminalHost copy = host;
        const auto windowId = session.kittyWindowId;
        const auto cwd = session.cwd;
        const DeferredFailure failed = onFailure;
        host.runInBackground([copy, tool, prefix, windowId, cwd, failed] {
            const auto runKitty = [&](std::vector<std::string> arguments) {
                auto full = prefix;
                full.insert(full.end(), arguments.begin(), arguments.end());
                CommandRequest request;
                request.executable = *tool;
                request.arguments = full;
                request.timeLimit = 10;
                request.terminationGrace = 1;
                request.outputLimit = 4 * 1024 * 1024;
                const CommandResult result = copy.runner->run(request);
                const bool refused =
                    Text::lowercased(result.standardError).find("remote control") != std::string::npos;
                if (!result.succeeded() && refused)
                    failed(JumpFailure::remoteControlDisabled("kitty"));
                if (!result.succeeded() || result.standardOutputTruncated) return std::optional<std::string>();
                return std::optional<std::string>(result.standardOutput);
            };
            std::optional<std::int64_t> id;
            // Only a plain number may reach --match: anything else would be a match expression.
            if (nonEmpty(windowId) && std::all_of(windowId->begin(), windowId->end(),
                                                  [](unsigned char c) { return std::isdigit(c); }))
                id = std::stoll(*windowId);
            else if (!nonEmpty(windowId) && nonEmpty(cwd)) {
                const auto listing = runKitty({"ls"});
                if (listing) id = kittyWindowForFolder(*listing, *cwd);
            }
            if (id) runKitty({"focus-window", "--match", "id:" + std::to_string(*id)});
        });
        return true;
    }

    bool wezterm() const {
        const bool raised = activateTrustedWindow();
        const auto tool = host.findBinary("wezterm");
        if (!tool) return raised;
        const TerminalHost copy = host;
        const auto paneId = session.weztermPaneId;
        const auto ttyPath = session.ttyPath;
        const auto cliPid = session.cliPid;
        const auto cwd = session.cwd;
        host.runInBackground([copy, tool, paneId, ttyPath, cliPid, cwd] {
            if (nonEmpty(paneId) && std::all_of(paneId->begin(), paneId->end(),
                                                [](unsigned char c) { return std::isdigit(c); })) {
                if (copy.runTool(*tool, {"cli", "activate-pane", "--pane-id", *paneId})) return;
            }
            const auto listing = copy.runTool(*tool, {"cli", "list", "--format", "json"});
            if (!listing) return;
            std::vector<std::string> ttys;
            if (cliPid && *cliPid > 0 && copy.ttyForPid)
                if (auto tty = copy.ttyForPid(*cliPid)) ttys.push_back(*tty);
            if (ttyPath) ttys.push_back(*ttyPath);
            const WeztermTarget target = weztermTargetFor(*listing, ttys, cwd);
            if (target.paneId)
                copy.runTool(*tool, {"cli", "activate-pane", "--pane-id", std::to_string(*target.paneId)});
            else if (target.tabId)
                copy.runTool(*tool, {"cli", "activate-tab", "--tab-id", std::to_string(*target.tabId)});
        });
        return true;
    }
};

} // namespace

Environment sessionEnvironment(const SessionSnapshot& session) {
    if (session.claudeAgentListOnly) return {};
    return session.capturedEnvironment.empty() ? session.inheritedEnvironment : session.capturedEnvironment;
}

JumpOutcome activate(const SessionSnapshot& session, const std::optional<std::string>& sessionId,
                     const TerminalHost& host, const HerdrClaim& herdrClaim, const DeferredFailure& onDeferredFailure) {
    const JumpOutcome nothing = JumpOutcome::failed(JumpFailure::noForegroundClient());
    if (session.isRemote()) return nothing;
    if (session.claudeAgentListOnly &&
        (!session.claudeAgentListIdentity || !nonEmpty(session.claudeAgentListIdentity->sessionID)))
        return nothing;

    const auto witness = [&host](const SessionSnapshot& card) { return claudeDesktopWitness(card, host); };
    if (auto desktopHost = activateClaudeDesktopHost(session, witness, host)) return *desktopHost;
    if (auto appCard = activateClaudeAppCard(session, sessionId, host)) return *appCard;
    if (auto codexApp = activateCodexAppCard(session, host)) return *codexApp;
    if (herdrClaim) {
        JumpOutcome herdr = herdrClaim(session);
        if (herdr.kind() != JumpOutcome::Kind::notApplicable) return herdr;
    }
    if (session.claudeAgentListOnly) return nothing;

    const Environment environment = sessionEnvironment(session);
    const bool trustworthy = HerdrStrategy::envIsTrustworthy(environment);
    if (auto thread = openCodexThread(session, host)) return *thread;
    if (auto nativeApp = activateSourceNativeApp(session, host)) return *nativeApp;

    Claims claims{session, host, once(onDeferredFailure), {}, {}};
    if (host.desktop) claims.windows = host.desktop->windows();
    // Inside a multiplexer the agent's ancestors lead to its server, never to the terminal that
    // shows it, so only a plain terminal's ancestry is trusted.
    if (trustworthy && session.cliPid)
        claims.trustedWindow = TerminalIdentity::trustedTerminalWindow(
            ProcessIdentity{*session.cliPid, session.cliStartTime}, host.isLive, claims.windows, host.parentOf,
            session.cwd);

    std::string name;
    if (claims.trustedWindow)
        name = TerminalIdentity::terminalName(claims.trustedWindow->windowClass)
                   .value_or(claims.trustedWindow->windowClass);
    else if (trustworthy && nonEmpty(session.termApp) && Text::lowercased(*session.termApp) != "tmux" &&
             Text::lowercased(*session.termApp) != "screen")
        name = *session.termApp;
    const std::string lowerName = Text::lowercased(name);

    if (nonEmpty(session.zellijPaneId))
        return claims.zellij() ? JumpOutcome::succeeded("zellij") : nothing;

    const bool tmuxActed = nonEmpty(session.tmuxPane) && claims.tmux();

    if (lowerName.find("wezterm") != std::string::npos || lowerName.find("wez") != std::string::npos) {
        if (claims.wezterm()) return JumpOutcome::succeeded("wezterm");
    } else if (lowerName.find("kitty") != std::string::npos) {
        if (claims.kitty()) return JumpOutcome::succeeded("kitty");
    } else if (claims.activateTrustedWindow()) {
        if (lowerName == "ghostty") return JumpOutcome::succeeded("ghostty");
        // Warp's tab keys are not sent here: its window is raised.
        if (lowerName.find("warp") != std::string::npos) return JumpOutcome::succeeded("warp");
        return JumpOutcome::succeeded(nonEmpty(session.cwd) ? "terminal-window" : "app");
    }
    if (tmuxActed) return JumpOutcome::succeeded("tmux");
    return nothing;
}

} // namespace torvel::TerminalActivator
