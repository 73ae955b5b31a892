#include "Torvel/Store/AppState.h"

#include "TorvelCore/Settings/SettingsStore.h"

#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace torvel {

std::unique_ptr<TerminalTabTitleRefresher> AppStateTerminalTabTitles::makeTerminalTabTitleRefresher() {
    TerminalTabTitleHost host;
    host.sessions = [this]() -> const Sessions& { return store().sessionStore; };
    host.titlesChanged = [this](const TerminalTabTitleRoster& roster) { showTerminalTabTitles(roster); };
    host.runInBackground = [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); };
    host.onMainThread = [self = QPointer<AppState>(&store())](std::function<void()> work) {
        if (!self) return;
        QMetaObject::invokeMethod(self.data(), std::move(work), Qt::QueuedConnection);
    };
    return std::make_unique<TerminalTabTitleRefresher>(std::move(host), TerminalTabTitleProbe::system(),
                                                       [this] { return store().now(); });
}

// A candidate card shows its tab's title; a tab without one (or a Terminal that quit) leaves it
// to its other names.
void AppStateTerminalTabTitles::showTerminalTabTitles(const TerminalTabTitleRoster& roster) {
    AppState::ObservationBatch batch(store());
    for (auto& [id, session] : store().sessionStore) {
        if (!TerminalTabTitleSchedule::isTerminalTabTitleCandidate(session)) continue;
        const std::optional<std::string> title = roster.title(*session.ttyPath);
        if (session.terminalTabTitle == title) continue;
        if (SessionSnapshot* card = store().writableSession(id)) card->terminalTabTitle = title;
        store().touch(AppState::touchedSessions);
    }
    store().rebuildSessionNameInputs(*SettingsStore::defaults());
}

} // namespace torvel
