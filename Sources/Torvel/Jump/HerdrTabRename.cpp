/*
 * Sends one rename over a fresh herdr socket connection on a pool thread, then hands the yes or no
 * back through the application object's event loop.
 */
#include "Torvel/Jump/HerdrTabRename.h"

#include "TorvelCore/Jump/HerdrClient.h"
#include "TorvelCore/Jump/HerdrSocketTransport.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <memory>

namespace torvel::HerdrTabRename {

void rename(const std::string& socketPath, const std::string& tabID, const std::string& label,
            std::function<void(bool renamed)> done) {
    QThreadPool::globalInstance()->start([socketPath, tabID, label, done = std::move(done)] {
        bool renamed = false;
        // Without a transport `renamed` stays false, so a failed connection and a refused rename
        // look alike to the caller.
        if (std::optional<HerdrSocketTransport> transport = HerdrSocketTransport::make(socketPath, {}, timeout)) {
            const HerdrClient client(std::make_shared<HerdrSocketTransport>(std::move(*transport)));
            renamed = client.renameTab(tabID, label).hasValue();
        }
        // Queued, so `done` runs from the application's event loop, never inside the pool task.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done, renamed] { done(renamed); }, Qt::QueuedConnection);
    });
}

} // namespace torvel::HerdrTabRename
