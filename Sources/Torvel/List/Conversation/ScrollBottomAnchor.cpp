/*
 * Feeds a Flickable's position and sizes, read by property name, into the anchor and writes back
 * the position it answers. Size changes lead to repin, position changes to scrolled.
 */
#include "Torvel/List/Conversation/ScrollBottomAnchor.h"

#include <QMetaObject>
#include <QVariant>

namespace torvel {

void ScrollBottomAnchor::setFlickable(QObject* flickable) {
    if (flickable == target) return;
    // The old Flickable may live on; still connected, it would keep triggering reads of the new
    // one.
    if (target) disconnect(target, nullptr, this, nullptr);
    target = flickable;
    if (target) {
        connect(target, SIGNAL(contentYChanged()), this, SLOT(scrolled()));
        connect(target, SIGNAL(contentHeightChanged()), this, SLOT(repin()));
        connect(target, SIGNAL(heightChanged()), this, SLOT(repin()));
        repin();
        // Once more after the layout under way settles.
        QMetaObject::invokeMethod(this, &ScrollBottomAnchor::repin, Qt::QueuedConnection);
    }
    Q_EMIT flickableChanged();
}

double ScrollBottomAnchor::read(const char* name) const { return target ? target->property(name).toDouble() : 0; }

void ScrollBottomAnchor::scrolled() {
    // The write in repin can change contentY and come back here; without the flag it would count
    // as the reader's scroll.
    if (repinning || !target) return;
    const bool away = anchor.readerScrolledAway();
    anchor.scrolled(read("contentY"), read("contentHeight"), read("height"));
    if (away != anchor.readerScrolledAway()) Q_EMIT readerScrolledAwayChanged();
}

void ScrollBottomAnchor::repin() {
    if (!target) return;
    const std::optional<double> to = anchor.repin(read("contentY"), read("contentHeight"), read("height"));
    if (!to) return;
    repinning = true;
    target->setProperty("contentY", *to);
    repinning = false;
}

} // namespace torvel
