/*
 * Brings forward the pane, tab or window of a session that runs in zellij, tmux, cmux, kitty, a
 * WezTerm-like terminal or Warp. Apart from Warp, each method looks up a command-line tool, copies
 * what it needs out of the JumpContext and leaves the tool calls to a background job. Once a job
 * is queued, true means that the jump was taken on, not that it worked. Failures inside a job end
 * quietly, except that kitty reports refused remote control through onFailure.
 */
#include "Torvel/Jump/TerminalClaims.h"

#include "Torvel/Jump/TerminalIdentity.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace torvel::TerminalActivator {
namespace {

bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

// The empty check matters, since all_of holds for an empty string. The parameter is unsigned char
// because isdigit is undefined for most negative values.
bool isDecimal(const std::optional<std::string>& text) {
    return nonEmpty(text) && std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isdigit(c); });
}

// The terminal that shows a multiplexer is the one around its client, not around its server.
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
    // A client attached by name wins over any count. Otherwise the choice must be unambiguous: a
    // lone client is taken even if its arguments lack the name, while of two unnamed ones neither
    // is.
    if (named) return named;
    if (clients.size() == 1) return clients.front();
    return std::nullopt;
}

bool raiseBundle(const TerminalHost& host, const std::string& bundleId) {
    return host.activateByBundleId && host.activateByBundleId(bundleId);
}

} // namespace

bool activateZellij(const JumpContext& context) {
    const TerminalHost& host = context.host;
    const SessionSnapshot& session = context.session;
    const auto tool = host.findBinary("zellij");
    const auto client = zellijClientPid(host, session.zellijSessionName);
    // Either find is enough: the client alone lets the window be raised, the tool alone lets the
    // tab be changed.
    if (!tool && !client) return false;
    const TerminalHost copy = host;
    const auto paneId = session.zellijPaneId;
    const auto sessionName = session.zellijSessionName;
    const auto cwd = session.cwd;
    host.runInBackground([copy, tool, client, paneId, sessionName, cwd] {
        // The window comes first because each of the later steps can end the job early.
        activateWindowOf(copy, client, cwd);
        const auto pane = parseZellijPaneId(paneId);
        if (!tool || !pane) return;
        std::vector<std::string> sessionArguments;
        if (nonEmpty(sessionName)) sessionArguments = {"--session", *sessionName};
        auto listArguments = sessionArguments;
        listArguments.insert(listArguments.end(), {"action", "list-panes", "--json", "--tab"});
        const auto listing = copy.runTool(*tool, listArguments);
        if (!listing) return;
        // zellij is sent to a tab here, not to a pane, so the listing is needed to turn the pane
        // id into the number of its tab.
        const auto tab = zellijTabForPane(*listing, *pane);
        if (!tab) return;
        auto goArguments = sessionArguments;
        goArguments.insert(goArguments.end(), {"action", "go-to-tab", std::to_string(*tab)});
        copy.runTool(*tool, goArguments);
    });
    return true;
}

// The client is switched to the pane's session first, then the window and the pane are selected.
// The results of these calls are ignored, so a failed one does not keep the others from running.
bool activateTmux(const JumpContext& context) {
    const TerminalHost& host = context.host;
    const auto tool = host.findBinary("tmux");
    if (!tool || !nonEmpty(context.session.tmuxPane)) return false;
    const TerminalHost copy = host;
    const std::string pane = *context.session.tmuxPane;
    const auto env = tmuxProcessEnv(context.session.tmuxEnv);
    const auto clientTty = context.session.tmuxClientTty;
    const auto cwd = context.session.cwd;
    host.runInBackground([copy, tool, pane, env, clientTty, cwd] {
        std::vector<std::string> switchArguments{"switch-client"};
        if (nonEmpty(clientTty)) switchArguments.insert(switchArguments.end(), {"-c", *clientTty});
        switchArguments.insert(switchArguments.end(), {"-t", pane});
        copy.runTool(*tool, switchArguments, env);
        copy.runTool(*tool, {"select-window", "-t", pane}, env);
        copy.runTool(*tool, {"select-pane", "-t", pane}, env);
        // Each output line pairs a client's terminal with its pid, such as "/dev/ttys003 4121".
        // From the pid chosen here, activateWindowOf looks upward for the window around that
        // client.
        const auto clients = copy.runTool(*tool, {"list-clients", "-F", "#{client_tty} #{client_pid}"}, env);
        if (clients) activateWindowOf(copy, tmuxClientPid(*clients, clientTty), cwd);
    });
    return true;
}

bool activateCmux(const JumpContext& context) {
    const TerminalHost& host = context.host;
    // The trusted window is tried only if raising by bundle id fails. This result is returned just
    // when there is no surface or no tool; once a panel focus is queued the method returns true
    // regardless.
    const bool raised = raiseBundle(host, "com.cmuxterm.app") || context.activateTrustedWindow();
    const auto surface = context.session.cmuxSurfaceId;
    if (!nonEmpty(surface)) return raised;
    const auto tool = host.findBinary("cmux");
    if (!tool) return raised;
    std::vector<std::string> arguments{"focus-panel", "--panel", *surface};
    if (nonEmpty(context.session.cmuxWorkspaceId))
        arguments.insert(arguments.end(), {"--workspace", *context.session.cmuxWorkspaceId});
    const TerminalHost copy = host;
    host.runInBackground([copy, tool, arguments] { copy.runTool(*tool, arguments); });
    return true;
}

bool activateKitty(const JumpContext& context) {
    const TerminalHost& host = context.host;
    const SessionSnapshot& session = context.session;
    auto tool = host.findBinary("kitten");
    if (!tool) tool = host.findBinary("kitty");
    const bool raised = context.activateTrustedWindow();
    if (!tool) return raised;
    std::vector<std::string> prefix{"@"};
    if (const auto target = kittyListenTarget(sessionEnvironment(session), host))
        prefix.insert(prefix.end(), {"--to", *target});
    const TerminalHost copy = host;
    const auto windowId = session.kittyWindowId;
    const auto cwd = session.cwd;
    const DeferredFailure failed = context.onFailure;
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
            // A refusal cannot be returned from inside the job, so it goes through onFailure. It
            // is recognised by the words "remote control" in the error text, in any letter case.
            const bool refused = Text::lowercased(result.standardError).find("remote control") != std::string::npos;
            if (!result.succeeded() && refused) failed(JumpFailure::remoteControlDisabled("kitty"));
            // Truncated output counts as none, since a listing cut at the limit is not complete.
            if (!result.succeeded() || result.standardOutputTruncated) return std::optional<std::string>();
            return std::optional<std::string>(result.standardOutput);
        };
        // Stays empty when the card has a window id that is not plain digits: the search by folder
        // is only for cards without an id, so such a card gets no focus call.
        std::optional<std::int64_t> id;
        // Only a plain number may reach --match: anything else would be a match expression.
        if (isDecimal(windowId))
            id = std::stoll(*windowId);
        else if (!nonEmpty(windowId) && nonEmpty(cwd)) {
            const auto listing = runKitty({"ls"});
            if (listing) id = kittyWindowForFolder(*listing, *cwd);
        }
        if (id) runKitty({"focus-window", "--match", "id:" + std::to_string(*id)});
    });
    return true;
}

bool activateWezTermFamily(const JumpContext& context, const std::string& toolName) {
    const TerminalHost& host = context.host;
    const SessionSnapshot& session = context.session;
    const bool raised = context.activateTrustedWindow();
    const auto tool = host.findBinary(toolName);
    if (!tool) return raised;
    const TerminalHost copy = host;
    const auto paneId = session.weztermPaneId;
    const auto ttyPath = session.ttyPath;
    const auto cliPid = session.cliPid;
    const auto cwd = session.cwd;
    host.runInBackground([copy, tool, paneId, ttyPath, cliPid, cwd] {
        // A recorded pane id is tried first, and the listing is read only if that id is absent,
        // not plain digits or not accepted by the tool.
        if (isDecimal(paneId) && copy.runTool(*tool, {"cli", "activate-pane", "--pane-id", *paneId})) return;
        const auto listing = copy.runTool(*tool, {"cli", "list", "--format", "json"});
        if (!listing) return;
        // The tty the process has now goes before the recorded one, and both are offered for the
        // match.
        std::vector<std::string> ttys;
        if (cliPid && *cliPid > 0 && copy.ttyForPid)
            if (auto tty = copy.ttyForPid(*cliPid)) ttys.push_back(*tty);
        if (ttyPath) ttys.push_back(*ttyPath);
        const WeztermTarget target = weztermTargetFor(*listing, ttys, cwd);
        // A pane is more exact than a tab, so the tab is used only if no pane was found.
        if (target.paneId)
            copy.runTool(*tool, {"cli", "activate-pane", "--pane-id", std::to_string(*target.paneId)});
        else if (target.tabId)
            copy.runTool(*tool, {"cli", "activate-tab", "--tab-id", std::to_string(*target.tabId)});
    });
    return true;
}

// No pane or tab is chosen for Warp. True here means that a window was activated, not that a job
// was queued.
bool activateWarp(const JumpContext& context) { return bringToFront(context, "Warp"); }

} // namespace torvel::TerminalActivator
