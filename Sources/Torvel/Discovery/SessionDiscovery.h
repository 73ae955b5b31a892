#pragma once

#include <functional>

namespace torvel {

// What the store asks of session discovery: a scan of the agents' process table and folders,
// and the watch over the agents' folders that asks for scans as they change.
struct SessionDiscovery {
    std::function<void()> requestScan;
    std::function<void()> startProjectsWatcher;
    std::function<void()> tearDownProjectsWatcher;
    // The stand-in's scan finds nothing and has landed as soon as it was asked for.
    bool landsAtOnce = false;

    // Until discovery exists only hook events make cards.
    static SessionDiscovery standIn();
};

} // namespace torvel
