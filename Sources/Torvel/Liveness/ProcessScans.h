#pragma once

#include "Torvel/Liveness/AgentProcessFinder.h"
#include "Torvel/Liveness/ProcessScansHost.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace torvel {

// The searches by folder for cards whose process is not known. Reading the whole process table is
// slow, so it runs on a background thread, and the searches asked within one turn of the event loop
// go there as one pass: a burst of new cards reads the table once. Each find comes back on the main
// thread, where the store checks it again, since the card and its process may have moved on
// meanwhile. Main thread only.
class ProcessScans : public QObject {
public:
    // Answers a batch of searches, in order; it runs on a background thread.
    using Search =
        std::function<std::vector<std::optional<std::int32_t>>(const std::vector<AgentProcessFinder::FolderSearch>&)>;

    explicit ProcessScans(ProcessScansHost host);

    // Queues the card's search, unless one for the same card, folder and source is on its way:
    // a burst of one card's events searches once.
    void request(const std::string& sessionId, const std::string& cwd, const std::optional<std::string>& source);

    // The system's process table and working folders; tests put their own here.
    Search search;

private:
    using Key = std::tuple<std::string, std::string, std::optional<std::string>>;

    void startQueued();
    void land(const std::vector<Key>& keys, const std::vector<std::optional<std::int32_t>>& found);

    ProcessScansHost host;
    std::set<Key, std::less<>> inFlight;
    std::vector<Key> queued;
};

} // namespace torvel
