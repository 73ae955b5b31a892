#include "Torvel/Store/AppState.h"

#include "TorvelCore/Settings/SettingsStore.h"

#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace torvel {

std::unique_ptr<TerminalTabTitleRefresher> AppState::makeTerminalTabTitleRefresher() {
    TerminalTabTitleHost host;
    host.sessions = [this]() -> const Sessions& { return sessionStore; };
    host.titlesChanged = [this](const TerminalTabTitleRoster& roster) { showTerminalTabTitles(roster); };
    host.runInBackground = [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); };
    host.onMainThread = [self = QPointer<AppState>(this)](std::function<void()> work) {
        if (!self) return;
        QMetaObject::invokeMethod(self.data(), std::move(work), Qt::QueuedConnection);
    };
    return std::make_unique<TerminalTabTitleRefresher>(std::move(host), TerminalTabTitleProbe::system(),
                                                       [this] { return now(); });
}

// A candidate card shows its tab's title; a tab without one (or a Terminal that quit) leaves it
// to its other names.
void AppState::showTerminalTabTitles(const TerminalTabTitleRoster& roster) {
    ObservationBatch batch(*this);
    for (auto& [id, session] : sessionStore) {
        if (!TerminalTabTitleSchedule::isTerminalTabTitleCandidate(session)) continue;
        const std::optional<std::string> title = roster.title(*session.ttyPath);
        if (session.terminalTabTitle == title) continue;
        if (SessionSnapshot* card = writableSession(id)) card->terminalTabTitle = title;
        touch(touchedSessions);
    }
    rebuildSessionNameInputs(*SettingsStore::defaults());
}

} // namespace torvel
