#pragma once

#include "TorvelCore/List/BottomAnchor.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// Keeps a Flickable at the bottom of its content while the content grows, until the reader
// scrolls away; the conversation well shows its latest turn this way.
class ScrollBottomAnchor : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QObject* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    Q_PROPERTY(bool readerScrolledAway READ readerScrolledAway NOTIFY readerScrolledAwayChanged)

public:
    using QObject::QObject;

    QObject* flickable() const { return target.data(); }
    void setFlickable(QObject* flickable);
    bool readerScrolledAway() const { return anchor.readerScrolledAway(); }

public Q_SLOTS:
    // Scrolls to the bottom unless the reader is away from it.
    void repin();

Q_SIGNALS:
    void flickableChanged();
    void readerScrolledAwayChanged();

private Q_SLOTS:
    void scrolled();

private:
    double read(const char* name) const;

    QPointer<QObject> target;
    SessionListView::BottomAnchor anchor;
    bool repinning = false;
};

} // namespace torvel
