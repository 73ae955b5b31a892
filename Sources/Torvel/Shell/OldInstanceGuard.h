#pragma once

#include "Torvel/Shell/RunningInstance.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Ends copies of the app still running under its previous identifier, so two processes never
// write ~/.torvel/sessions.json at once. It blocks the calling thread while it waits.
namespace torvel::OldInstanceGuard {

// The worst thing that happened to any instance, best first.
enum class Outcome { notRunning = 0, quitOnRequest = 1, forceTerminated = 2, survived = 3 };

// What the guard needs of the host; tests pass fakes so nothing really waits.
struct Host {
    std::function<std::vector<std::shared_ptr<RunningInstance>>(const std::string& bundleID)> runningInstances;
    // Seconds since boot: the wall clock may jump while we wait.
    std::function<double()> uptime;
    std::function<void(double seconds)> sleep;
    // A signal-0 probe of a process id: 0 when it succeeded, else the errno it failed with.
    std::function<int(std::int32_t pid)> signalProbe;

    // Linux has no application identifiers to look up, so the production source finds no instance.
    static Host production();
};

Outcome endOldInstances(const std::string& bundleID);
Outcome endOldInstances(const std::string& bundleID, const Host& host);

} // namespace torvel::OldInstanceGuard
