/*
 * Polls for files that are not readable yet: waits are kept by session id, one shared timer checks
 * them all on each tick, and it runs only while some wait is left.
 */
#include "Torvel/Transcripts/CopilotLogWait.h"

#include <unistd.h>

#include <utility>
#include <vector>

namespace torvel {

CopilotLogWait::CopilotLogWait(Appeared appeared) : appeared(std::move(appeared)) {
    timer.setInterval(lookInterval);
    QObject::connect(&timer, &QTimer::timeout, [this] { look(); });
}

void CopilotLogWait::await(const std::string& sessionId, const std::string& log) {
    waiting.insert_or_assign(sessionId, Waiting{log, std::chrono::steady_clock::now()});
    if (!timer.isActive()) timer.start();
}

void CopilotLogWait::look() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::pair<std::string, std::string>> found;
    for (auto entry = waiting.begin(); entry != waiting.end();) {
        const Waiting& wait = entry->second;
        if (::access(wait.log.c_str(), R_OK) == 0) {
            found.emplace_back(entry->first, wait.log);
            entry = waiting.erase(entry);
        } else if (now - wait.since >= longestWait) {
            // A wait that runs out ends silently, without a call to `appeared`.
            entry = waiting.erase(entry);
        } else {
            ++entry;
        }
    }
    // Stopping comes before the callbacks: an `await` made from one of them then finds the timer
    // idle and starts it again.
    if (waiting.empty()) timer.stop();
    // What runs for a log may wait for another: the map is settled first.
    for (const auto& [sessionId, log] : found) appeared(sessionId, log);
}

} // namespace torvel
