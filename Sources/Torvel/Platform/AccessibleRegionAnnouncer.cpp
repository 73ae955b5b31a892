/*
 * Speaks texts by changing the accessible name of tiny QML items placed in a window. attach builds
 * one polite and one assertive item under a root and records them, and announce writes the text to
 * the recorded items of the matching priority. A text announced before any root is attached is
 * dropped, and with several roots attached each one's matching region receives it.
 */
#include "Torvel/Platform/AccessibleRegionAnnouncer.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <algorithm>

namespace torvel {

namespace {

// One pixel, drawn in nothing: an element of zero size or hidden would leave the tree.
const QByteArray regionSource = R"(
import QtQuick
Item {
    property bool assertive: false
    property string spoken: ""
    width: 1
    height: 1
    Accessible.role: assertive ? Accessible.AlertMessage : Accessible.StatusBar
    Accessible.name: spoken
}
)";

} // namespace

AccessibleRegionAnnouncer& AccessibleRegionAnnouncer::standard() {
    static AccessibleRegionAnnouncer announcer;
    return announcer;
}

void AccessibleRegionAnnouncer::attach(QQuickItem* root) {
    QQmlEngine* engine = root ? qmlEngine(root) : nullptr;
    // Without a root that belongs to a QML engine there is nothing to build the items with, so no
    // region is added.
    if (!engine) return;
    QQmlComponent component(engine);
    component.setData(regionSource, QUrl(QStringLiteral("qrc:/Torvel/AccessibleRegion.qml")));
    for (const Priority priority : {Priority::polite, Priority::assertive}) {
        auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("assertive"), priority == Priority::assertive}}, qmlContext(root)));
        if (!item) continue;
        item->setObjectName(priority == Priority::assertive ? QStringLiteral("assertiveAnnouncement")
                                                            : QStringLiteral("politeAnnouncement"));
        // Two parents with two jobs: the QObject parent deletes the item together with the root,
        // and the visual parent puts it into the window's item tree.
        item->setParent(root);
        item->setParentItem(root);
        regions.push_back(Region{item, priority});
    }
}

void AccessibleRegionAnnouncer::announce(const QString& text, Priority priority) {
    // The QPointer of a region turns null when its root is destroyed. Those entries go first,
    // because the loop below uses the items unchecked.
    std::erase_if(regions, [](const Region& region) { return !region.item; });
    for (const Region& region : regions) {
        if (region.priority != priority) continue;
        // Cleared first, so the same text said again is a change the reader hears.
        region.item->setProperty("spoken", QString());
        region.item->setProperty("spoken", text);
    }
}

} // namespace torvel
