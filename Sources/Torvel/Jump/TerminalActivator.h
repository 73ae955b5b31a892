#pragma once

#include "Torvel/Jump/HostResolution.h"
#include "Torvel/Jump/TerminalHost.h"
#include "TorvelCore/Jump/DaemonCodexJumpContext.h"
#include "TorvelCore/Jump/JumpFailure.h"
#include "TorvelCore/Jump/JumpOutcome.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// Brings forward whatever shows a session: its multiplexer pane, its terminal's tab or window.
// The steps are tried in a fixed order and the first that applies decides the outcome, at once;
// tool work goes on in the background and reports a late failure through `onDeferredFailure`,
// at most once, from a pool thread. No success is claimed when nothing acted.
namespace TerminalActivator {

using Environment = std::map<std::string, std::string>;
using DeferredFailure = std::function<void(const JumpFailure& failure)>;

// The herdr claim, handed in by the presenter. `decided` is its outcome when no herdr server
// needs asking (`notApplicable` when herdr does not hold the session); else `ask` asks the
// server and raises its host, which may take a second, so it runs off the main thread.
struct HerdrStep {
    JumpOutcome decided = JumpOutcome::notApplicable();
    std::function<JumpOutcome()> ask;
};
using HerdrClaim = std::function<HerdrStep(const SessionSnapshot& session)>;
// Queues the rest of a jump to the main thread; the presenter drops it once another jump began.
using ResumeOnMain = std::function<void(std::function<void()> rest)>;

// `sessionId` is the card's key in the store ("claudechat:<uuid>" for a Claude app chat). While
// herdr is being asked the jump answers `succeeded(via: "herdr")`; if herdr then does not hold
// the session the later steps run from `resume`, and what fails there arrives as a late failure.
// Without `resume` herdr is asked on the calling thread.
JumpOutcome activate(const SessionSnapshot& session, const std::optional<std::string>& sessionId,
                     const TerminalHost& host, const HerdrClaim& herdrClaim, const DeferredFailure& onDeferredFailure,
                     const ResumeOnMain& resume = nullptr);

// An agent-list-only card routed to what the agent list saw of it: its live terminal process, or
// the live Claude desktop app hosting it. None when neither is live, or for a background agent.
std::optional<SessionSnapshot> censusRoutedSession(const SessionSnapshot& session,
                                                   const std::function<bool(const ProcessIdentity&)>& isLive);

// The environment a card's terminal facts come from: none for an agent-list-only card, else the
// captured one when it has any, else the inherited one.
Environment sessionEnvironment(const SessionSnapshot& session);

// A decimal integer (sign allowed), or "terminal_" and one.
std::optional<std::int64_t> parseZellijPaneId(const std::optional<std::string>& paneId);
// The 1-based tab that holds the terminal pane in zellij's listing (a flat array of objects, or
// an object whose values are such arrays); none when the listing does not show it.
std::optional<std::int64_t> zellijTabForPane(const std::string& listing, std::int64_t pane);

// "TMUX" set to the trimmed value, none when it is empty.
std::optional<Environment> tmuxProcessEnv(const std::optional<std::string>& tmuxEnv);
// tmux's "#{client_tty} #{client_pid}" lines: the client on the given tty, else the first.
std::optional<std::int32_t> tmuxClientPid(const std::string& listing, const std::optional<std::string>& clientTty);

// kitty's remote-control address from KITTY_LISTEN_ON: a "unix:" socket file owned by the user,
// or an abstract "unix:@name" as it is. TCP addresses are refused: anyone on the network could
// answer on them.
std::optional<std::string> kittyListenTarget(const Environment& environment, const TerminalHost& host);
// The id of the window of kitty's "@ ls" whose working folder is the given one.
std::optional<std::int64_t> kittyWindowForFolder(const std::string& listing, const std::string& folder);

// A WezTerm "cwd" is a file URL: its host is ignored and its path percent-decoded.
bool weztermCwdMatches(const std::string& reported, const std::string& folder);
struct WeztermTarget {
    std::optional<std::int64_t> paneId;
    std::optional<std::int64_t> tabId;
    bool operator==(const WeztermTarget&) const = default;
};
// From "cli list --format json": the row of the first candidate tty, else the row of the folder.
WeztermTarget weztermTargetFor(const std::string& listing, const std::vector<std::string>& ttys,
                               const std::optional<std::string>& cwd);

// The entrypoints that mean the Claude desktop app started a Claude Code run.
const std::set<std::string>& claudeDesktopEntrypoints();
// The Claude desktop app started this Claude Code run (its entrypoint says so).
bool claudeDesktopEntrypointClaims(const SessionSnapshot& session);
// A Claude Code run inside the Claude desktop app, which has no terminal of its own.
bool isClaudeDesktopHostedCard(const SessionSnapshot& session);

// herdr focuses the agent's pane over its socket (0.6 s a request), then the terminal around the
// herdr client is raised (up to a second). `notApplicable` when herdr does not hold the session.
// `agentIsLive` tells whether the card's pid is still its own process. Finding the socket only
// looks at files; with one, the step's `ask` does the requests. A daemon-hosted Codex card's pane
// is proven against the other cards in `daemonCodex`.
HerdrStep activateHerdr(const SessionSnapshot& session, const std::optional<std::string>& sessionId,
                          const std::vector<Environment>& peerEnvironments,
                          const std::optional<std::set<std::string>>& islandLiveSessionIDs, bool agentIsLive,
                          const HostResolution::RaiseFacts& raiseFacts,
                          const DaemonCodexJumpContext& daemonCodex);

} // namespace TerminalActivator
} // namespace torvel
