#pragma once

#include <functional>

namespace torvel {

// What the store asks of session discovery: a scan of the agents' process table and folders,
// and the watch over the agents' folders that asks for scans as they change.
struct SessionDiscovery {
    std::function<void()> requestScan;
    std::function<void()> startProjectsWatcher;
    std::function<void()> tearDownProjectsWatcher;

    // Until discovery exists only hook events make cards.
    static SessionDiscovery standIn();
};

} // namespace torvel
