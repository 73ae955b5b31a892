#pragma once

#include "Support/EventLoop.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/List/SessionListTestStore.h"

namespace torvel::testing {

// The live session list of a test store, offscreen, once its rows glided into place and reported
// their frames.
inline ViewHost showSettledList(SessionListTestStore& list) {
    list.settle();
    ViewHost host(QStringLiteral("List/SessionListView.qml"),
                  {{"appState", QVariant::fromValue<QObject*>(list.test.appStateObject())},
                   {"heightBudget", QVariant::fromValue<QObject*>(&list.budget)},
                   {"menusActive", true}},
                  {620, 700});
    runEventLoopFor(0.4);
    return host;
}

} // namespace torvel::testing
