#pragma once

#include "Torvel/Usage/Codex/CodexUsageAsk.h"
#include "Torvel/Usage/Codex/CodexUsageAskClients.h"
#include "TorvelCore/CodexRPC/CodexAppServerError.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// Starts a Codex app-server for one Codex home in the private ask folder, introduces the app, asks
// "account/rateLimits/read" and reaps the child, within a time limit. Its client is in the ask
// clients while it runs, so the quit can stop it. One spawned ask runs in the app at a time; a
// second one meanwhile answers `cancelled` at once.
struct SystemCodexUsageAsk final : CodexUsageAsk {
    using Environment = std::map<std::string, std::string>;

    std::function<std::optional<std::string>()> executable;
    std::vector<std::string> arguments = {"app-server", "--listen", "stdio://"};
    double timeout = 20.0;
    double reapGrace = 2.0;
    Environment environment;
    std::string homeDir;
    std::function<std::optional<std::string>()> currentDirectory;
    std::string clientVersion = "dev";
    std::function<TimePoint()> now = [] { return WallClock::now(); };
    CodexUsageAskClients* clients = &CodexUsageAskClients::shared();

    static constexpr const char* clientName = "Torvel";

    // Codex found in the user's places, the app's environment, the user's home.
    static SystemCodexUsageAsk live();

    CodexUsageAskResult ask(const std::string& home, const Cancellation& cancellation) const override;

    // Where Codex is looked for, in order: its standalone install, the user's own bin folder, then
    // every absolute entry of `path` (where npm puts it). No desktop bundle exists here.
    static std::vector<std::string> executableCandidates(const std::string& homeDir, const std::string& path);
    // The first candidate that is an executable file.
    static std::optional<std::string> locateExecutable(const std::string& homeDir, const std::string& path);

    static CodexUsageAskResult result(const CodexAppServerError& error);

    // A spawned ask may run for a home with its "auth.json" that no running Codex of the user's
    // serves, while the Codex switch is on. Homes are compared by their normalised paths.
    static bool isEligible(const std::string& home, const std::function<bool(const std::string& path)>& hasAuthFile,
                           const std::set<std::string>& liveHomes, bool codexRowOn, const std::string& homeDir);
};

} // namespace torvel
