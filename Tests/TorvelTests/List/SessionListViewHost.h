#pragma once

#include "Support/EventLoop.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/List/SessionListTestStore.h"

#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace torvel::testing {

// Whether every row of the list stands where its column places it: none still glides to a new
// order, and the column has laid out the heights its rows have now (a card built in place of its
// placeholder moves the rows under it). The column skips hidden and empty rows, as Qt's
// positioners do.
inline bool rowsStandInPlace(const ViewHost& host) {
    std::vector<QQuickItem*> rows;
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* under) {
        for (QQuickItem* child : under->childItems()) {
            if (child->objectName().startsWith(QLatin1String("listRow:"))) rows.push_back(child);
            collect(child);
        }
    };
    if (host.root()) collect(host.root());
    std::set<QQuickItem*> columns;
    for (QQuickItem* row : rows) {
        QQuickItem* column = row->parentItem();
        // A column with members of its own in QML is a subclass the engine made.
        if (column && column->inherits("QQuickColumn")) columns.insert(column);
    }
    for (QQuickItem* column : columns) {
        const double spacing = column->property("spacing").toDouble();
        double y = column->property("topPadding").toDouble();
        for (QQuickItem* child : column->childItems()) {
            if (!child->isVisible() || child->width() == 0 || child->height() == 0) continue;
            if (std::abs(child->y() - y) > 1e-6) return false;
            y += child->height() + spacing;
        }
    }
    return true;
}

// Whether the list draws every row of its controller's last build, each standing in place.
inline bool listSettled(const ViewHost& host) {
    auto* controller = host.root() ? host.root()->property("controller").value<SessionListController*>() : nullptr;
    if (!controller || controller->rows()->contents().empty()) return false;
    for (const ListRowContent& row : controller->rows()->contents()) {
        if (!findItem(host.root(), QStringLiteral("listRow:") + QString::fromStdString(row.row.key))) return false;
    }
    return rowsStandInPlace(host);
}

// The live session list of a test store, offscreen, once its cards were built and its rows stand
// in place, which is when they have reported their frames.
inline ViewHost showSettledList(SessionListTestStore& list) {
    list.settle();
    ViewHost host(QStringLiteral("List/SessionListView.qml"),
                  {{"appState", QVariant::fromValue<QObject*>(list.test.appStateObject())},
                   {"heightBudget", QVariant::fromValue<QObject*>(&list.budget)},
                   {"menusActive", true}},
                  {620, 700});
    EXPECT_TRUE(runEventLoopUntil([&] { return listSettled(host); }, 10)) << "the list's rows never came to rest";
    return host;
}

} // namespace torvel::testing
