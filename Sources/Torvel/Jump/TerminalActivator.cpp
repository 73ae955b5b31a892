/*
 * Decides which step brings a session's window forward and runs the steps in order. A card is
 * first rerouted to the live process the agent list saw, then offered to the desktop app claims,
 * then to herdr, and last to the terminal chain, which works from the card's environment, process
 * ancestry and terminal name. A step that returns an outcome ends the walk; one that returns
 * nothing passes the card on. When herdr must be asked, the rest of the walk can move to a pool
 * thread and back, so everything it needs is copied along, with a shared flag that limits late
 * failures to one.
 */
#include "Torvel/Jump/TerminalActivator.h"

#include "Torvel/ClaudeApp/DesktopHostBundleId.h"
#include "Torvel/Jump/AppCardClaims.h"
#include "Torvel/Jump/TerminalClaims.h"
#include "Torvel/Jump/TerminalIdentity.h"
#include "TorvelCore/Jump/HerdrStrategy.h"
#include "TorvelCore/Process/CapturedEnvironment.h"
#include "TorvelCore/Text/Text.h"

#include <atomic>
#include <memory>

namespace torvel::TerminalActivator {
namespace {

bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

// Late failures reach the presenter once per jump, whichever background step finds one first.
DeferredFailure once(const DeferredFailure& onDeferredFailure) {
    // The flag is on the heap because each copy of the returned function must share it. The
    // exchange lets exactly one caller through even when two threads fail together.
    auto reported = std::make_shared<std::atomic<bool>>(false);
    return [reported, onDeferredFailure](const JumpFailure& failure) {
        if (!onDeferredFailure || reported->exchange(true)) return;
        onDeferredFailure(failure);
    };
}

// The common answer when no step acted, so the caller sees a failure and not a false success.
JumpOutcome nothing() { return JumpOutcome::failed(JumpFailure::noForegroundClient()); }

bool raiseBundle(const TerminalHost& host, const std::string& bundleId) {
    // Host callbacks may be unset, and calling an empty std::function throws, so an unset one
    // counts as not raised.
    return host.activateByBundleId && host.activateByBundleId(bundleId);
}

RunningApplications running(const TerminalHost& host) {
    // Without the callback the list is marked unavailable, which is kept apart from a list with
    // nothing running.
    return host.runningApplications ? host.runningApplications() : RunningApplications::unavailable();
}

// Everything after the agent apps' own claims and herdr. A step that acted decides; one that
// found nothing to act on lets the next one try.
JumpOutcome activateTerminal(const SessionSnapshot& session, const TerminalHost& host, const DeferredFailure& onFailure) {
    // Only a card that could not be routed still has this flag here, and it has no terminal facts
    // to go on.
    if (session.claudeAgentListOnly) return nothing();
    const bool trustworthy = HerdrStrategy::envIsTrustworthy(sessionEnvironment(session));
    const auto trustedBundleId = trustedTerminalBundleId(session);
    // Any outcome ends the chain here, a failure included.
    if (auto thread = openCodexThread(session, host)) return *thread;

    if (trustedBundleId && isNativeAppBundle(*trustedBundleId) && activateIDEWindow(*trustedBundleId, host))
        return JumpOutcome::succeeded("native-app");
    // The bundle id on the card counts only with a trustworthy environment; otherwise it could
    // name an app that merely passed its variables down.
    if (trustworthy && session.isIDETerminal() && session.termBundleId &&
        activateIDEWindow(*session.termBundleId, host))
        return JumpOutcome::succeeded("ide-terminal");
    if (const auto hostClient = resolveHostClientBundleId(session, host); hostClient && raiseBundle(host, *hostClient))
        return JumpOutcome::succeeded("host-client");
    if (auto nativeApp = activateSourceNativeApp(session, host)) return *nativeApp;

    // The context refers to the session and host without owning them, so it must not outlive this
    // call. Background work needs its own copies.
    JumpContext context{session, host, onFailure, {}, {}};
    // The windows are read once, before the ancestry lookup, so that later steps choose from the
    // same list.
    if (host.desktop) context.windows = host.desktop->windows();
    // Inside a multiplexer the agent's ancestors lead to its server, never to the terminal that
    // shows it, so only a plain terminal's ancestry is trusted.
    if (trustworthy && session.cliPid)
        context.trustedWindow = TerminalIdentity::trustedTerminalWindow(
            ProcessIdentity{*session.cliPid, session.cliStartTime}, host.isLive, context.windows, host.parentOf,
            session.cwd);
    const std::string name = identifyTerminal(context, trustedBundleId);
    const std::string lowerName = Text::lowercased(name);

    if (session.supersetWorkspaceId || session.supersetPaneId) {
        const RunningApplications apps = running(host);
        // The first listed id is the default when none is known to run; a running one replaces it.
        // If the raise fails, the chain goes on.
        std::string superset = supersetBundleIDs().front();
        for (const std::string& id : supersetBundleIDs())
            if (apps.knownRunning(id)) {
                superset = id;
                break;
            }
        if (raiseBundle(host, superset)) return JumpOutcome::succeeded("superset");
    }
    // A zellij pane is final either way: when it fails, neither tmux nor the terminal steps are
    // tried.
    if (nonEmpty(session.zellijPaneId)) return activateZellij(context) ? JumpOutcome::succeeded("zellij") : nothing();
    if ((trustedBundleId == "app.crynta.terax" || lowerName == "terax") && raiseBundle(host, "app.crynta.terax"))
        return JumpOutcome::succeeded("terax");

    std::optional<std::string> tty = session.ttyPath;
    bool tmuxActed = false;
    if (nonEmpty(session.tmuxPane)) {
        tmuxActed = activateTmux(context);
        // The pane's own tty belongs to tmux, and no terminal tab has it. The client's tty is the
        // one a terminal shows, so it replaces the card's even when it is unset.
        tty = session.tmuxClientTty;
    }
    // Turns a step that did not act into an empty result, which is different from a failed outcome
    // that carries its own reason.
    const auto claimed = [&](bool acted, const char* via) -> std::optional<JumpOutcome> {
        if (acted) return JumpOutcome::succeeded(via);
        return std::nullopt;
    };
    // The first branch whose name test fits is the only one tried: a kitty that cannot be raised
    // does not fall through to the generic steps below it.
    const auto terminalStep = [&]() -> std::optional<JumpOutcome> {
        if (lowerName.find("cmux") != std::string::npos) return claimed(activateCmux(context), "cmux");
        if (lowerName.find("iterm") != std::string::npos)
            return claimed(nonEmpty(session.itermSessionId) ? activateITerm(context, *session.itermSessionId)
                                                            : activateITermByTtyOrCwd(context, tty),
                           "iterm2");
        if (lowerName == "ghostty") return claimed(bringToFront(context, name), "ghostty");
        // A window found up the ancestry is the terminal, whatever its class is called.
        if (!context.trustedWindow && terminalAppBranchClaims(trustedBundleId, name))
            return activateTerminalApp(context, tty);
        if (trustedBundleId == "fun.tw93.kaku" || lowerName == "kaku")
            return claimed(activateWezTermFamily(context, "kaku"), "kaku");
        if (lowerName.find("wezterm") != std::string::npos || lowerName.find("wez") != std::string::npos)
            return claimed(activateWezTermFamily(context, "wezterm"), "wezterm");
        if (lowerName.find("kitty") != std::string::npos) return claimed(activateKitty(context), "kitty");
        if (lowerName.find("warp") != std::string::npos) return claimed(activateWarp(context), "warp");
        // Matching a window by folder needs a folder and some proof of the terminal; otherwise it
        // is raised by name alone.
        if ((trustedBundleId || context.trustedWindow) && nonEmpty(session.cwd))
            return claimed(activateTerminalWindow(context, name), "terminal-window");
        return claimed(bringToFront(context, name), "app");
    };
    const std::optional<JumpOutcome> terminal = terminalStep();
    // A terminal's success comes first, then tmux's, then the terminal's failure. If tmux switched
    // panes but Terminal.app failed, the answer is "tmux".
    if (terminal && !terminal->isFailure()) return *terminal;
    // tmux did its work even when no terminal window came forward.
    if (tmuxActed) return JumpOutcome::succeeded("tmux");
    return terminal.value_or(nothing());
}

} // namespace

Environment sessionEnvironment(const SessionSnapshot& session) {
    if (session.claudeAgentListOnly) return {};
    // The two sets are not merged: a single captured variable hides the whole inherited set.
    return session.capturedEnvironment.empty() ? session.inheritedEnvironment : session.capturedEnvironment;
}

std::optional<SessionSnapshot> censusRoutedSession(const SessionSnapshot& session,
                                                   const std::function<bool(const ProcessIdentity&)>& isLive) {
    if (!session.claudeAgentListOnly || session.claudeAgentListBackground) return std::nullopt;
    // The terminal process is preferred. If it is dead the card stays unrouted, without trying the
    // desktop host.
    if (const auto& witness = session.claudeAgentListTerminal) {
        if (!isLive(ProcessIdentity{witness->pid, witness->processStart})) return std::nullopt;
        SessionSnapshot routed = session;
        // Clearing the flag lets the later steps treat the copy as an ordinary card; the original
        // is untouched.
        routed.claudeAgentListOnly = false;
        // The stored environment is the filtered one, while the terminal fields below are filled
        // from the full one.
        routed.capturedEnvironment = CapturedEnvironment::filter(witness->environment);
        routed.ttyPath = witness->tty;
        routed.cliPid = witness->pid;
        routed.cliStartTime = witness->processStart;
        routed.fillTerminalFields(witness->environment);
        return routed;
    }
    if (const auto& desktopHost = session.claudeAgentListDesktopHost) {
        if (!isLive(ProcessIdentity{desktopHost->pid, desktopHost->processStart})) return std::nullopt;
        SessionSnapshot routed = session;
        routed.claudeAgentListOnly = false;
        routed.entrypoint = "claude-desktop";
        routed.termBundleId = std::string(claudeDesktopBundleId);
        // The app has no terminal of its own, so old terminal facts are dropped, or the later
        // steps could follow them to an unrelated window.
        routed.ttyPath.reset();
        routed.cliPid.reset();
        routed.cliStartTime.reset();
        routed.capturedEnvironment.clear();
        return routed;
    }
    return std::nullopt;
}

JumpOutcome activate(const SessionSnapshot& original, const std::optional<std::string>& sessionId,
                     const TerminalHost& host, const HerdrClaim& herdrClaim, const DeferredFailure& onDeferredFailure,
                     const ResumeOnMain& resume) {
    if (original.isRemote()) return nothing();
    // An agent-list card without a session id cannot be tied to a session, so it is refused before
    // any routing.
    if (original.claudeAgentListOnly &&
        (!original.claudeAgentListIdentity || !nonEmpty(original.claudeAgentListIdentity->sessionID)))
        return nothing();
    std::optional<SessionSnapshot> routed;
    // Routing must be able to prove that the process is alive, so without that callback the card
    // stays as it is.
    if (host.isLive) routed = censusRoutedSession(original, host.isLive);
    const SessionSnapshot& session = routed ? *routed : original;

    const auto witness = [&host](const SessionSnapshot& card) { return claudeDesktopWitness(card, host); };
    if (auto desktopHost = activateClaudeDesktopHost(session, witness, host)) return *desktopHost;
    if (auto appCard = activateClaudeAppCard(session, sessionId, host)) return *appCard;
    if (auto codexApp = activateCodexAppCard(session, host)) return *codexApp;

    // The wrapper is made once and shared by the steps below, so a late herdr failure and a late
    // tool failure still count as one.
    const DeferredFailure onFailure = once(onDeferredFailure);
    HerdrStep herdr = herdrClaim ? herdrClaim(session) : HerdrStep{};
    // Without a way back to the main thread, or without a pool, herdr is asked right here and its
    // answer is handled below like an immediate one.
    if (herdr.ask && (!resume || !host.runInBackground)) herdr.decided = herdr.ask();
    else if (herdr.ask) {
        // herdr's requests and its host's raise run on the pool; the chain goes on, if herdr does
        // not hold the session, back on the main thread.
        const auto ask = herdr.ask;
        // The captures copy the session and host, although both are references here, because this
        // function returns before the work runs.
        host.runInBackground([ask, resume, session, host, onFailure] {
            const JumpOutcome outcome = ask();
            resume([outcome, session, host, onFailure] {
                JumpOutcome final = outcome;
                if (outcome.kind() == JumpOutcome::Kind::notApplicable)
                    final = activateTerminal(session, host, onFailure);
                // The caller has already been told of success, so this failure can only reach it
                // through the callback.
                if (final.isFailure() && final.failure()) onFailure(*final.failure());
            });
        });
        return JumpOutcome::succeeded("herdr");
    }
    // Anything but "not applicable" is final, so a herdr failure does not fall back to the
    // terminal steps.
    if (herdr.decided.kind() != JumpOutcome::Kind::notApplicable) return herdr.decided;
    return activateTerminal(session, host, onFailure);
}

} // namespace torvel::TerminalActivator
