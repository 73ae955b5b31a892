#include "Torvel/Store/AppState.h"

#include "Torvel/Store/Cards/SessionNames.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace torvel {

std::unique_ptr<TerminalTabTitleRefresher> AppStateTerminalTabTitles::makeTerminalTabTitleRefresher() {
    TerminalTabTitleHost host;
    host.sessions = [this]() -> const Sessions& { return store().sessionStore; };
    // A candidate card shows its tab's title; a tab without one (or a Terminal that quit) leaves it
    // to its other names.
    host.titlesChanged = [this](const TerminalTabTitleRoster&) { store().sessionNames().rebuildSessionNameInputs(*SettingsStore::defaults()); };
    host.runInBackground = [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); };
    host.onMainThread = [self = QPointer<AppState>(&store())](std::function<void()> work) {
        if (!self) return;
        QMetaObject::invokeMethod(self.data(), std::move(work), Qt::QueuedConnection);
    };
    return std::make_unique<TerminalTabTitleRefresher>(std::move(host), TerminalTabTitleProbe::system(),
                                                       [this] { return store().now(); });
}

} // namespace torvel
