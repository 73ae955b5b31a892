#pragma once

#include "Torvel/Jump/TerminalHost.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <string>

namespace torvel {

// Read-only questions to the multiplexers and scriptable terminals: is the session's own pane,
// tab or window the active one there? Each runs its tool with a 5-second limit and blocks the
// calling thread, so callers ask off the main thread. Every doubt answers false; none of them
// focuses or selects anything.
namespace TerminalTabProbes {

inline constexpr double probeTimeLimit = 5;

bool isTmuxPaneActive(const TerminalHost& host, const std::string& pane,
                      const std::optional<std::string>& tmuxEnv = std::nullopt);
bool isZellijPaneActive(const TerminalHost& host, const std::optional<std::string>& paneId,
                        const std::optional<std::string>& sessionName);
bool isWeztermFamilyTabActive(const TerminalHost& host, const SessionSnapshot& session, const std::string& cliName,
                              const std::vector<std::string>& extraBinaryPaths);
bool isKittyWindowActive(const TerminalHost& host, const SessionSnapshot& session);

// The decisions over the tools' answers.
bool tmuxListingNamesActivePane(const std::optional<std::string>& listing, const std::string& pane,
                                const std::string& activeTarget);
bool zellijListingShowsPaneActive(const std::string& listing, std::int64_t pane);
bool weztermListingShowsSession(const std::string& listing, const SessionSnapshot& session,
                                const std::vector<std::string>& sessionTtys);
bool kittyListingShowsWindow(const std::string& listing, const std::optional<std::string>& kittyWindowId);

} // namespace TerminalTabProbes
} // namespace torvel
