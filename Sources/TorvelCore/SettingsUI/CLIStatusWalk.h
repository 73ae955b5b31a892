#pragma once

#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Support/MainExecutor.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Every agent's hook install status for the settings window and onboarding. Reading the agents'
// files is slow, so the walk runs off the main thread; callers that arrive while one runs share
// it, and a caller that has just changed an agent's hooks never gets a result read before the change.
// Everything but the walk body runs on the main executor's thread.
class CLIStatusWalk {
public:
    using StatusMap = std::map<std::string, bool>;
    using Sources = std::function<std::vector<std::string>()>;
    using Read = std::function<bool(const std::string& source)>;
    using Done = std::function<void(StatusMap)>;
    // Runs the walk body at low priority off the main thread.
    using Background = std::function<void(std::function<void()> work)>;

    inline static constexpr std::string_view snapshotKey = "cliInstalledSnapshot";
    inline static constexpr std::string_view removableHooksKey = "claude:removableHooks";

    struct State;

    // A forced refresh announced before a change: from then on no walk started earlier publishes,
    // and callers that do not force wait for the promised walk. Hand it (or a copy) to `refreshed`;
    // when the last copy goes without that, the promise is let go and the waiters move on. An
    // empty promise promises nothing. Copies and the last release belong to the main thread.
    class Promise {
    public:
        Promise() = default;
        bool isEmpty() const { return claim == nullptr; }

    private:
        friend class CLIStatusWalk;
        struct Claim;
        std::shared_ptr<Claim> claim;
    };

    CLIStatusWalk(MainExecutor& main, Background background);
    ~CLIStatusWalk();
    CLIStatusWalk(const CLIStatusWalk&) = delete;
    CLIStatusWalk& operator=(const CLIStatusWalk&) = delete;

    Promise promise();
    // The status of every source, handed to `done` on the main thread. `force`: a result read after
    // a change the caller has just made; `promisedAlready` is its promise when it made one first.
    void refreshed(bool force, std::optional<Promise> promisedAlready, std::shared_ptr<UserDefaults> defaults,
                   Sources sources, Read read, Done done);

    // The last published result, none before the first.
    std::optional<StatusMap> latest() const;

    // Every built-in and custom agent but Cowork, then OpenCode and Claude Code's removable hooks.
    static std::vector<std::string> shippedSources(const InstallerHost& host);
    static Read shippedRead(const InstallerHost& host);
    // The stored snapshot; empty when there is none or it is not a dictionary of flags.
    static StatusMap storedSnapshot(const UserDefaults& defaults);

private:
    std::shared_ptr<State> state;
};

} // namespace torvel
