#pragma once

#include "Torvel/Jump/TerminalHost.h"
#include "TorvelCore/Jump/JumpFailure.h"
#include "TorvelCore/Jump/JumpOutcome.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// The claims for cards that live in an agent's desktop app rather than a terminal: a Claude Code
// run the Claude app started, the Claude app's own chat and Cowork cards, and Codex app threads.
// A claim that neither opened a link nor raised anything answers no foreground client.
namespace torvel::TerminalActivator {

enum class ClaudeDesktopWitness { runs, doesNotRun, unreadable };
std::string_view caseName(ClaudeDesktopWitness witness);

// The vias that mean the Claude app was raised for a card.
const std::set<std::string>& claudeAppJumpVias();
// The sources whose cards the Claude desktop app hosts.
const std::set<std::string>& desktopHostedSources();

// Whether `pid` descends from a running Claude desktop app. A parent that cannot be read on the
// first hop leaves it unreadable, on a later hop it does not run; a loop or pid 1 ends the walk.
ClaudeDesktopWitness claudeDesktopWitness(std::optional<std::int32_t> pid,
                                          const std::function<bool(std::int32_t)>& isLive,
                                          const std::set<std::int32_t>& desktopPIDs,
                                          const std::function<std::optional<std::int32_t>(std::int32_t)>& parentOf,
                                          int maxHops);
ClaudeDesktopWitness claudeDesktopWitness(const SessionSnapshot& session, const TerminalHost& host);
std::optional<std::string> claudeDesktopHostBundleId(const SessionSnapshot& session, ClaudeDesktopWitness witness);

// "claude://<host>/chat/<uuid in lower case>" for a "claudechat:<uuid>" key.
std::optional<std::string> claudeChatURL(const std::optional<std::string>& key);
// "codex://threads/<id>": the parent thread of a sub-thread card, else the card's own.
std::optional<std::string> codexThreadURL(const SessionSnapshot& session);
// A desktop-app attribution guessed from the process tree still holds.
bool codexGuessStillStands(const SessionSnapshot& session, const TerminalHost& host);
// The agent's own desktop app may stand in for the card's terminal.
bool codexDesktopFallbackApplies(const SessionSnapshot& session, const TerminalHost& host);

using WitnessFor = std::function<ClaudeDesktopWitness(const SessionSnapshot&)>;
std::optional<JumpOutcome> activateClaudeDesktopHost(const SessionSnapshot& session, const WitnessFor& witness,
                                                     const TerminalHost& host);
std::optional<JumpOutcome> activateClaudeAppCard(const SessionSnapshot& session,
                                                 const std::optional<std::string>& sessionId,
                                                 const TerminalHost& host);
std::optional<JumpOutcome> activateCodexAppCard(const SessionSnapshot& session, const TerminalHost& host);
std::optional<JumpOutcome> openCodexThread(const SessionSnapshot& session, const TerminalHost& host);
// The window of an agent's desktop app or IDE; false when nothing could be raised.
bool activateIDEWindow(const std::string& bundleId, const TerminalHost& host);

// The agent's own desktop app for a source ("codex" to the Codex app).
std::optional<std::string> sourceToNativeAppBundleId(const std::string& source);
// That app, when it is known to run and may stand in for the card's terminal: "source-native-app".
std::optional<JumpOutcome> activateSourceNativeApp(const SessionSnapshot& session, const TerminalHost& host);

} // namespace torvel::TerminalActivator
