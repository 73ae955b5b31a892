#include "Torvel/Terminal/TerminalTabTitles.h"

#include "Torvel/Store/StoreCards.h"
#include "Torvel/Terminal/TerminalTabTitlesHost.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

namespace torvel {

TerminalTabTitles::TerminalTabTitles(TerminalTabTitlesHost& host) {
    TerminalTabTitleHost titles;
    titles.sessions = [&host]() -> const StoreCards::Sessions& { return host.cards().sessionMap(); };
    // A candidate card shows its tab's title; a tab without one (or a Terminal that quit) leaves it
    // to its other names.
    titles.titlesChanged = [&host](const TerminalTabTitleRoster&) { host.rebuildSessionNameInputs(); };
    titles.runInBackground = [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); };
    titles.onMainThread = [context = QPointer<QObject>(&host.context())](std::function<void()> work) {
        if (!context) return;
        QMetaObject::invokeMethod(context.data(), std::move(work), Qt::QueuedConnection);
    };
    refresher = std::make_unique<TerminalTabTitleRefresher>(std::move(titles), TerminalTabTitleProbe::system(),
                                                            [&host] { return host.cards().now(); });
}

} // namespace torvel
