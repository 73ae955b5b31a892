#pragma once

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

// The list's rules as the views ask them.
class ListBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Whether a card's animations may run where it stands in its scroll view's document.
    Q_INVOKABLE bool animatesInViewport(bool enabled, double top, double height, double width, double visibleTop,
                                        double visibleHeight) const;
    // Whether a card row builds its card now or holds a placeholder of the card's height; with
    // the gate off (a list laid out whole) every card is built.
    Q_INVOKABLE bool buildsCard(bool gated, bool built, double top, double height, double visibleTop,
                                double visibleHeight) const;
};

} // namespace torvel
