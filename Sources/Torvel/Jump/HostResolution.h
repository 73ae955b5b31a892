#pragma once

#include "Torvel/Platform/Desktop/Desktop.h"
#include "TorvelCore/Jump/JumpOutcome.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// Finds the terminal window that shows a herdr client and raises it after herdr focused the
// agent's pane: herdr switches its own panes, only the terminal around it comes forward on screen.
namespace HostResolution {

struct ProcessEntry {
    std::int32_t pid = 0;
    std::int32_t parentPID = 0;
    std::string executablePath;
    double startTime = 0;   // seconds since 1970
    bool operator==(const ProcessEntry&) const = default;
};

enum class RaiseResult { raised, neverBecameFrontmost, frontmostButInvisible };

// Whether a process shows a window: at least one not minimised, only minimised ones, or none.
enum class WindowVisibility { onScreen, offScreen, noWindows };
WindowVisibility windowVisibility(std::int32_t pid, const std::vector<DesktopWindow>& windows);

// Every process; a process whose executable cannot be read is listed by its short name.
std::vector<ProcessEntry> processSnapshot();
// The processes whose short command name (at most 15 bytes here) begins with `commPrefix`.
std::vector<ProcessEntry> processSnapshot(const std::string& commPrefix);
std::optional<std::int32_t> liveParentPID(std::int32_t pid);

// The herdr client processes, oldest first; a detached daemon's server (parent 0 or 1) is none.
std::vector<std::int32_t> herdrClientPIDs(const std::vector<ProcessEntry>& snapshot, bool daemonIsDetached);
std::vector<std::int32_t> hostWalkCandidates(const std::vector<std::int32_t>& clientPIDs,
                                             std::optional<std::int32_t> agentPID, bool daemonIsDetached);
// The one window-owning process among the candidates' ancestors; none when there is none or
// when the clients lead to two different ones (the host is ambiguous).
std::optional<std::int32_t> guiApplication(const std::vector<std::int32_t>& clientPIDs,
                                           const std::set<std::int32_t>& windowOwners,
                                           const std::function<std::optional<std::int32_t>(std::int32_t)>& parentOf);

bool spacesSwitchOnActivateEnabled();

// What a raise asks of the machine; the poll sleeps rather than running any event loop.
struct RaiseFacts {
    std::shared_ptr<Desktop> desktop;
    std::function<std::vector<ProcessEntry>()> snapshot;
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(double seconds)> sleep;
    static RaiseFacts system(std::shared_ptr<Desktop> desktop);
};

// Raises the host and checks that it came to the front within about a second. `agentPID` is
// given only while it is still the card's own process. Without a window system herdr's own
// focus is all a jump can do, and it did it.
JumpOutcome raiseHerdrHost(bool daemonIsDetached, std::optional<std::int32_t> agentPID, const RaiseFacts& facts);

} // namespace HostResolution
} // namespace torvel
