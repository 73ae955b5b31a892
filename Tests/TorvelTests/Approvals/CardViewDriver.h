#pragma once

#include "TorvelTests/Chrome/ChromeViewHost.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace torvel::testing {

// The cards announce a change on the next turn and rebuild their rows and keys from it: let the
// announcements land, the replaced items go and a frame lay out the new ones.
inline void settleCard(ViewHost& view) {
    for (int round = 0; round < 3; ++round) {
        view.settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    view.view->grabWindow();
}

// Clicks the `nth` item of that name as the card shows it now.
inline void clickCard(ViewHost& view, const char* name, std::size_t nth = 0) {
    settleCard(view);
    const std::vector<QQuickItem*> found = view.items(name);
    ASSERT_LT(nth, found.size()) << name;
    view.click(found[nth]);
    settleCard(view);
}

} // namespace torvel::testing
