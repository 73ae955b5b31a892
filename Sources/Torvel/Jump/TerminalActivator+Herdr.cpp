/*
 * Resolves a session through the herdr server and then raises the window that hosts herdr.
 * activateHerdr picks a socket and builds a client: with no client it puts the answer in
 * step.decided at once, otherwise it leaves the whole query in step.ask for the caller to run.
 * Both paths go through resolveHerdr, which treats daemon-hosted Codex cards apart from the
 * others, turns away cards hosted by the Claude desktop app, and holds the roster lock while the
 * strategy runs.
 */
#include "Torvel/Jump/TerminalActivator.h"

#include "Torvel/ClaudeApp/DesktopHostBundleId.h"
#include "Torvel/Process/CodexPaneProcessReader.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Jump/HerdrRosterCache.h"
#include "TorvelCore/Jump/HerdrSocketDiscovery.h"
#include "TorvelCore/Jump/HerdrSocketTransport.h"
#include "TorvelCore/Jump/HerdrStrategy.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Process/ProcessEnvironment.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Text/Text.h"

#include <memory>
#include <mutex>
#include <unistd.h>

namespace torvel::TerminalActivator {
namespace {

constexpr double kHerdrRequestLimit = 0.6;

// One roster for every herdr jump, so jumps in quick succession share one listing.
HerdrRosterCache& herdrRosterCache() {
    static HerdrRosterCache cache(2.0);
    return cache;
}

// Must be held for each use of the shared roster, which herdrRosterCache hands out as a bare
// reference. It also makes overlapping queries take turns.
std::mutex& herdrRosterCacheLock() {
    static std::mutex lock;
    return lock;
}

bool isBlank(const std::optional<std::string>& text) { return !text || Text::trimmed(*text).empty(); }

} // namespace

const std::set<std::string>& claudeDesktopEntrypoints() {
    static const std::set<std::string> entrypoints{"claude-desktop", "claude-desktop-3p", "local-agent",
                                                   "local_agent"};
    return entrypoints;
}

// Blanks around the entrypoint are ignored but letter case counts, so "Claude-Desktop" does not
// claim.
bool claudeDesktopEntrypointClaims(const SessionSnapshot& session) {
    return session.source == "claude" && !session.isRemote() && session.entrypoint &&
           claudeDesktopEntrypoints().contains(Text::trimmed(*session.entrypoint));
}

// A card known only from the agent list is judged by the list's own facts, and its entrypoint,
// bundle id and tty are not looked at. For other cards a recorded tty rules the desktop app out
// even when the entrypoint and bundle id match.
bool isClaudeDesktopHostedCard(const SessionSnapshot& session) {
    if (session.claudeAgentListOnly) {
        return session.source == "claude" && !session.isRemote() && !session.claudeAgentListBackground &&
               session.claudeAgentListDesktopHost.has_value();
    }
    return claudeDesktopEntrypointClaims(session) && session.termBundleId == claudeDesktopBundleId &&
           isBlank(session.ttyPath);
}

namespace {

JumpOutcome resolveHerdr(const SessionSnapshot& session, const std::optional<std::string>& sessionId,
                         const Environment& environment, const std::optional<std::string>& socket,
                         const std::optional<HerdrClient>& client,
                         const std::optional<std::set<std::string>>& islandLiveSessionIDs, bool agentIsLive,
                         const HostResolution::RaiseFacts& raiseFacts, const DaemonCodexJumpContext& daemonCodex) {
    const auto raise = [&](bool detached, std::optional<std::int32_t> agent) {
        return HostResolution::raiseHerdrHost(detached, agent, raiseFacts);
    };
    if (CodexTerminalRule::isDaemonHostedCard(session, sessionId.value_or(""))) {
        // The pane of a daemon-hosted thread is proven by the Codex processes in herdr's panes;
        // without that evidence the strategy cannot prove one and says so.
        const std::string thread = session.providerSessionId.value_or(sessionId.value_or(""));
        const std::vector<CodexPaneProof::Process> processes = CodexPaneProcessReader::read(socket);
        // The lambda is called on the spot so that the lock is released before the host is raised.
        // A second process read, if the strategy asks for one, happens under the lock.
        const HerdrJumpResult result = [&] {
            const std::lock_guard<std::mutex> guard(herdrRosterCacheLock());
            return HerdrStrategy::resolveDaemonHostedCodex(
                client, &herdrRosterCache(), session.cwd, session.sessionTitle, thread, processes, daemonCodex.cards,
                daemonCodex.unavailable,
                [&socket] { return CodexPaneProcessReader::read(socket); },
                [](const CodexPaneProof::Counts& counts) { Log("Jump").info(counts.logLine()); });
        }();
        // A result that names no server is treated as detached.
        const bool detached = !result.server || result.server->detachedServerDaemon();
        if (result.outcome.kind() == JumpOutcome::Kind::succeeded) return raise(detached, std::nullopt);
        const auto& failure = result.outcome.failure();
        // With the flag set the host is still raised, but the result of that is dropped and the
        // unproven failure is what the caller gets.
        if (failure && failure->kind() == JumpFailure::Kind::codexPaneUnproven && failure->flag())
            raise(detached, std::nullopt);
        return result.outcome;
    }
    if (isClaudeDesktopHostedCard(session)) return JumpOutcome::failed(JumpFailure::noForegroundClient());

    std::string herdrSessionId = sessionId.value_or("");
    // An id from the agent list identity replaces the caller's one in the lookup.
    if (session.claudeAgentListIdentity && session.claudeAgentListIdentity->sessionID)
        herdrSessionId = *session.claudeAgentListIdentity->sessionID;
    const HerdrJumpResult result = [&] {
        const std::lock_guard<std::mutex> guard(herdrRosterCacheLock());
        return HerdrStrategy::resolve(herdrSessionId, environment, client, &herdrRosterCache(), islandLiveSessionIDs,
                                      session.cwd, session.sessionTitle, !session.capturedEnvironment.empty());
    }();
    if (result.outcome.kind() != JumpOutcome::Kind::succeeded) return result.outcome;
    const bool detached = !result.server || result.server->detachedServerDaemon();
    // Stays empty for an agent that is not live, since its old pid may by now belong to another
    // process.
    std::optional<std::int32_t> agent;
    if (agentIsLive) agent = session.cliPid;
    return raise(detached, agent);
}

} // namespace

HerdrStep activateHerdr(const SessionSnapshot& session, const std::optional<std::string>& sessionId,
                        const std::vector<Environment>& peerEnvironments,
                        const std::optional<std::set<std::string>>& islandLiveSessionIDs, bool agentIsLive,
                        const HostResolution::RaiseFacts& raiseFacts, const DaemonCodexJumpContext& daemonCodex) {
    const Environment environment = sessionEnvironment(session);
    const Environment ambient = ProcessEnvironment::current();
    const uid_t user = ::getuid();
    const auto socket = HerdrSocketDiscovery::resolve(
        environment, peerEnvironments, ambient, TorvelHome::current().path,
        [user](const std::string& path) { return HerdrSocketDiscovery::isUsableSocket(path, user); });
    std::optional<HerdrClient> client;
    // A socket that is found but gives no transport leaves client empty, and is then handled as if
    // there were no server.
    if (socket) {
        if (auto transport = HerdrSocketTransport::make(*socket, ambient, kHerdrRequestLimit))
            client.emplace(std::make_shared<const HerdrSocketTransport>(std::move(*transport)));
    }
    HerdrStep step;
    if (!client) {
        // Without a server to ask the strategy decides from the card alone, at once.
        step.decided = resolveHerdr(session, sessionId, environment, socket, client, islandLiveSessionIDs,
                                    agentIsLive, raiseFacts, daemonCodex);
        return step;
    }
    // Captured by value because the caller may run this after activateHerdr has returned, when
    // references to its arguments would dangle.
    step.ask = [=] {
        return resolveHerdr(session, sessionId, environment, socket, client, islandLiveSessionIDs, agentIsLive,
                            raiseFacts, daemonCodex);
    };
    return step;
}

} // namespace torvel::TerminalActivator
