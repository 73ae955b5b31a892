/*
 * Builds the runtime with its catalogue loaded and blocking work sent to Qt's global thread pool.
 */
#include "Torvel/Organization/PanelProjectRuntime.h"

#include "TorvelCore/Organization/Projects/PanelProjectCatalogStore.h"

#include <QRunnable>
#include <QThreadPool>

namespace torvel {

// The catalogue loads through the defaults member, which must stay declared before it.
PanelProjectRuntime::PanelProjectRuntime(std::shared_ptr<UserDefaults> defaultsValue, bool enabledValue)
    : enabled(enabledValue), defaults(std::move(defaultsValue)), catalog(PanelProjectCatalogStore::load(*defaults)),
      runInBackground([](Work work) { QThreadPool::globalInstance()->start(QRunnable::create(std::move(work))); }) {}

} // namespace torvel
