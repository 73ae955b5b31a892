#pragma once

#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The window of a card's popover. While shown it holds the pointer, as a popup must, so a press
// anywhere outside it reaches it and dismisses it instead of acting on what lies there.
class CardPopoverWindow : public QQuickWindow {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CardPopoverWindow(QWindow* parent = nullptr);

Q_SIGNALS:
    // A press outside the popover, or the focus went to another window.
    void dismissed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace torvel
