/*
 * Finds the agent process behind a card by its working folder without blocking the caller. A
 * request queues a key and posts one start, which moves the whole queue to a pool thread; the
 * answers return through the application object's event loop to land, which passes each find to
 * the host. A key stays in the in-flight set from request to land, so a repeat is dropped while
 * its search is queued or running.
 */
#include "Torvel/Liveness/ProcessScans.h"

#include "TorvelCore/Process/ProcessSearch.h"
#include "TorvelCore/Process/ProcessTable.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <utility>

namespace torvel {

ProcessScans::ProcessScans(ProcessScansHost host)
    : search([](const std::vector<AgentProcessFinder::FolderSearch>& searches) {
          // One table for the batch: each process is read once, whichever agents are looked for.
          const ProcessTable::Binding oneTable(ProcessTable::reader().readingEachProcessOnce());
          return AgentProcessFinder::findPidsForCwds(searches, ProcessSearch::getCwd);
      }),
      host(std::move(host)) {}

void ProcessScans::request(const std::string& sessionId, const std::string& cwd,
                           const std::optional<std::string>& source) {
    if (inFlight.contains(std::tie(sessionId, cwd, source))) return;
    Key key(sessionId, cwd, source);
    inFlight.insert(key);
    queued.push_back(std::move(key));
    // Only the first key of a batch posts the start; later ones ride along, because startQueued
    // takes everything queued by then.
    if (queued.size() == 1) QMetaObject::invokeMethod(this, [this] { startQueued(); }, Qt::QueuedConnection);
}

void ProcessScans::startQueued() {
    std::vector<Key> keys = std::exchange(queued, {});
    std::vector<AgentProcessFinder::FolderSearch> searches;
    searches.reserve(keys.size());
    for (const auto& [sessionId, cwd, source] : keys) {
        searches.push_back({cwd, source, host.watchedElsewhere(sessionId)});
    }
    // The worker gets its own copy of the search and never touches this object, which may be
    // destroyed meanwhile; the QPointer is tested only back on the application's thread.
    QThreadPool::globalInstance()->start([search = search, keys = std::move(keys), searches = std::move(searches),
                                          scans = QPointer<ProcessScans>(this)]() mutable {
        std::vector<std::optional<std::int32_t>> found = search(searches);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [scans, keys = std::move(keys), found = std::move(found)] {
                if (scans) scans->land(keys, found);
            },
            Qt::QueuedConnection);
    });
}

void ProcessScans::land(const std::vector<Key>& keys, const std::vector<std::optional<std::int32_t>>& found) {
    for (std::size_t index = 0; index < keys.size(); ++index) {
        // Released even when nothing was found, so the card can be searched again, and before
        // adopt runs.
        inFlight.erase(keys[index]);
        if (index < found.size() && found[index]) host.adopt(std::get<0>(keys[index]), *found[index]);
    }
}

} // namespace torvel
