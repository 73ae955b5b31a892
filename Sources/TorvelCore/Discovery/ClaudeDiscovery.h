#pragma once

#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Discovery/DiscoveryHost.h"
#include "TorvelCore/Transcripts/RegularFileReader.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Ties each running Claude Code process to the newest transcript of its own project folders.
namespace torvel::ClaudeDiscovery {

inline constexpr std::uint64_t entrypointTailBytes = 65'536;

// `claudePids` are the Claude Code processes (the app's own usage asks left out), `projectsFolder`
// the configuration folder's "projects". Records come in the order of the pids.
std::vector<DiscoveredSession> findActiveClaudeSessions(const std::vector<std::int32_t>& claudePids,
                                                        const std::string& projectsFolder, const DiscoveryHost& host);

// The pids that some project folder ties to them alone, each with those folders (the names to
// look under, in order, each once): two Claude Code processes that may write into one folder
// cannot be told apart by their transcripts, so neither takes it. A pid left with no folder is left out.
std::map<std::int32_t, std::vector<std::string>>
unambiguousDiscoveryPids(const std::map<std::int32_t, std::vector<std::string>>& projectFolders);

std::optional<std::string> readEntrypointFromTranscript(const std::string& path);
// The last `readSize` bytes as UTF-8, a cut first line dropped; none when they are not UTF-8.
std::optional<std::string> readTailText(const RegularFileReader& handle, std::uint64_t fileSize, std::uint64_t readSize);

} // namespace torvel::ClaudeDiscovery
