/*
 * Turns probe requests into background runs and brings the results back. Requests gather in
 * `queued` until the event loop comes round, then a pool thread probes one folder and posts the
 * result to the application's thread, where `land` runs per waiting card.
 */
#include "Torvel/Store/GitFacts/GitProbeRuns.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace torvel {

GitProbeRuns::GitProbeRuns(std::function<Probe()> probe, Land land) : probe(std::move(probe)), land(std::move(land)) {}

void GitProbeRuns::request(const std::string& sessionId, const std::string& cwd) {
    // An empty map means no start is posted yet, so one batch posts one start.
    if (queued.empty()) QMetaObject::invokeMethod(this, [this] { startQueued(); }, Qt::QueuedConnection);
    std::vector<std::string>& cards = queued[cwd];
    if (std::find(cards.begin(), cards.end(), sessionId) == cards.end()) cards.push_back(sessionId);
}

void GitProbeRuns::startQueued() {
    const Probe inForce = probe();
    // Emptying the map first lets the next request post a new start.
    for (auto& [cwd, cards] : std::exchange(queued, {})) {
        QThreadPool::globalInstance()->start([inForce, cwd = cwd, cards = std::move(cards),
                                              runs = QPointer<GitProbeRuns>(this)] {
            GitFactsReader::ProbeResult result = inForce(cwd);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [runs, cwd, cards, result = std::move(result)] {
                    for (const std::string& sessionId : cards) {
                        // Checked before each landing, since this object may be gone by then.
                        if (!runs) return;
                        runs->land(sessionId, cwd, result);
                    }
                },
                Qt::QueuedConnection);
        });
    }
}

} // namespace torvel
