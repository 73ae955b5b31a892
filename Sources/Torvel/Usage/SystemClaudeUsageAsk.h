#pragma once

#include "Torvel/Usage/ClaudeUsageAsk.h"
#include "Torvel/Usage/ClaudeUsageAskChildren.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeTrafficGate.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/Time.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Runs Claude Code's "/usage" once, headless, in the private ask folder, through the one command
// runner, and judges from its exit, its JSON output and the folder's identity file whether fresh
// usage was written. Its child is registered with the ask children from the moment it starts, so
// it never shows as a session. One ask runs in the whole app at a time; a second one meanwhile
// answers `cancelled` at once.
struct SystemClaudeUsageAsk final : ClaudeUsageAsk {
    using Environment = std::map<std::string, std::string>;

    std::function<std::optional<std::string>()> executable;
    double timeout = 30.0;
    double terminationGrace = 2.0;
    std::size_t maxOutputBytes = 262'144;   // standard output and standard error together
    Environment environment;
    std::string homeDir;
    std::function<std::optional<std::string>()> currentDirectory;
    std::function<std::optional<Bytes>(const std::string& path)> readFile;
    std::function<TimePoint()> now = [] { return WallClock::now(); };
    ClaudeUsageAskChildren* children = &ClaudeUsageAskChildren::shared();
    // The kernel's start time of a child that still answers signal 0.
    std::function<std::optional<TimePoint>(std::int32_t pid)> startTime;

    // Hooks, tools from the folder's MCP servers and a saved session would all let the ask do
    // more than read the usage.
    static const std::vector<std::string>& arguments();

    // Claude Code found as the agent list finds it, the app's environment, the user's home.
    static SystemClaudeUsageAsk live();

    std::optional<std::string> resolvedExecutable() const override;
    ClaudeUsageAskResult ask(const ClaudeAskTarget& target, const Cancellation& cancellation) const override;

    // The traffic layers every folder shares, for the asks run from `homeDir`'s ask folder.
    static ClaudeTrafficGate::MachineLayers trafficMachine(const Environment& environment, const std::string& homeDir);
};

} // namespace torvel
