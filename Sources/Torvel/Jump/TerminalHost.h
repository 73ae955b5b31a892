#pragma once

#include "Torvel/Jump/ClaudeLaunchWait.h"
#include "Torvel/Platform/Desktop/Desktop.h"
#include "TorvelCore/Liveness/RunningApplications.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Process/ProcessIdentity.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// What the jumps ask of this machine, injected so the claims run against fakes in tests.
struct TerminalHost {
    std::shared_ptr<Desktop> desktop;
    std::shared_ptr<const CommandRunner> runner;
    std::vector<std::string> toolFolders;
    std::function<std::optional<std::int32_t>(std::int32_t pid)> parentOf;
    // A card's process still runs under the pid it had (same start time, not a zombie).
    std::function<bool(const ProcessIdentity&)> isLive;
    std::function<std::optional<std::string>(std::int32_t pid)> ttyForPid;
    // Every process's pid, executable path and arguments, for finding multiplexer clients.
    std::function<std::vector<std::int32_t>()> allPids;
    std::function<std::optional<std::string>(std::int32_t pid)> executablePath;
    std::function<std::optional<std::vector<std::string>>(std::int32_t pid)> arguments;
    std::function<std::optional<std::uint32_t>(const std::string& path)> fileOwner;
    std::uint32_t userId = 0;
    // Which bundle ids run: unavailable here, where no registry of applications by id exists.
    std::function<RunningApplications()> runningApplications;
    // The regular (windowed, docked) applications by pid, with their bundle ids.
    std::function<std::map<std::int32_t, std::string>()> regularApplicationBundleIds;
    // The processes of the running Claude desktop app.
    std::function<std::set<std::int32_t>()> runningClaudeDesktopPIDs;
    // Raises a running app by its bundle id; false when nothing was raised.
    std::function<bool(const std::string& bundleId)> activateByBundleId;
    // Announces application launches by bundle id; none where no such announcement exists.
    std::shared_ptr<LaunchCenter> launchCenter;
    // Opens a deep link only when the desktop names a handler for its scheme; false otherwise.
    std::function<bool(const std::string& url)> openDeepLink;
    std::function<bool(std::int32_t pid)> isCodexAppServerChild;
    enum class CodexAppVerdict { confirmed, refuted, undecided };
    // Whether a process is the Codex desktop app's own.
    std::function<CodexAppVerdict(std::int32_t pid)> codexAppWitnessVerdict;
    // Starts work that must not block the caller (the app's thread pool).
    std::function<void(std::function<void()> work)> runInBackground;

    std::optional<std::string> findBinary(const std::string& name,
                                          const std::vector<std::string>& extraPaths = {}) const;
    // A tool's standard output, none when it failed (time limit 10 s unless given).
    std::optional<std::string> runTool(const std::string& path, const std::vector<std::string>& args,
                                       const std::optional<std::map<std::string, std::string>>& env = std::nullopt,
                                       double timeout = 10) const;

    static TerminalHost system();
};

} // namespace torvel
