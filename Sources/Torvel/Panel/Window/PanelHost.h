#pragma once

#include <QObject>

namespace torvel {

// What the root view asks of the panel window that hosts it: whether the current press dragged
// the panel, so the press is not also a click on the island.
class PanelHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool pressMovedPanel READ pressMovedPanel NOTIFY pressMovedPanelChanged)

public:
    using QObject::QObject;

    bool pressMovedPanel() const { return pressMoved; }
    void setPressMovedPanel(bool moved) {
        if (pressMoved == moved) return;
        pressMoved = moved;
        Q_EMIT pressMovedPanelChanged();
    }

Q_SIGNALS:
    void pressMovedPanelChanged();

private:
    bool pressMoved = false;
};

} // namespace torvel
