#pragma once

#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Discovery/DiscoveryHost.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Ties each running Kimi process to the session Kimi keeps for its working folder: first the
// session whose presence file names the process, then the newest of the folder in Kimi's session
// index, then in the older per-folder session folders.
namespace torvel::KimiDiscovery {

inline constexpr std::size_t wireTailBytes = 262'144;

std::vector<DiscoveredSession> findActiveKimiSessions(const std::optional<std::vector<std::int32_t>>& candidatePids,
                                                      const DiscoveryHost& host);
// The indexed session whose "presence" folder holds "<pid>-….json" of this process, the file Kimi
// keeps there while the process holds the session; the newest when several do.
std::optional<DiscoveredSession> discoverKimiCodeSessionFromPresence(const std::string& home, const std::string& cwd,
                                                                     std::int32_t pid,
                                                                     std::optional<TimePoint> processStart);
std::optional<DiscoveredSession> discoverKimiCodeSessionFromIndex(const std::string& home, const std::string& cwd,
                                                                  std::int32_t pid, std::optional<TimePoint> processStart,
                                                                  TimePoint now);
// The last ten messages of a wire log's last 256 KiB: each turn's prompt, then its reply.
std::vector<ChatMessage> readRecentFromKimiTranscript(const std::string& path);
// The model of the newest reply in a wire log's last 256 KiB, as Kimi shows it.
std::optional<std::string> readModelFromKimiTranscript(const std::string& path);
// The main agent's wire log of a session Kimi's session index names under the home `home`.
std::optional<std::string> kimiWirePath(const std::string& home, const std::string& sessionId);

} // namespace torvel::KimiDiscovery
