#pragma once

#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The window of a card's popover. While shown it holds the pointer, as a popup must, so a press
// anywhere outside it reaches it and dismisses it instead of acting on what lies there.
class CardPopoverWindow : public QQuickWindow {
    Q_OBJECT
    QML_ELEMENT
    // The corners the window's mask cuts round, in points.
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit CardPopoverWindow(QWindow* parent = nullptr);

    double cornerRadius() const { return radius; }
    void setCornerRadius(double cornerRadius);

    // Takes the keyboard and the pointer back once a menu of its own has closed: their grab ends
    // with the menu, and a press outside would then act on what lies there instead of closing it.
    Q_INVOKABLE void holdAgain();

Q_SIGNALS:
    // A press outside the popover, or the focus went to another window.
    void dismissed();
    void cornerRadiusChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateMask();

    double radius = 0;
};

} // namespace torvel
