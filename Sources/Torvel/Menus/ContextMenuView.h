#pragma once

#include "Torvel/Menus/MenuItem.h"

#include <QPoint>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace torvel {

// Laid over what owns a context menu (a card, a tab, a group header): a right-click, or a click
// with Control held where `opensOnControlClick` allows it, opens the menu at the pointer; every
// other press, hover and scroll reaches what lies below. A menu is built by `makeMenu` at the
// moment it opens, and its tracking is bracketed with true, then false. Accessibility's show-menu
// action opens it at the view's corner.
//
// An owner derives from it, registers the subclass with its own QML module, and overrides
// `makeMenu` (and `onTracking` when it reports open menus); nothing else changes.
class ContextMenuView : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    // When false there is no menu and nothing is caught.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // Where Control is the selection modifier (the tab bar), a Control-click must stay a click.
    Q_PROPERTY(bool opensOnControlClick READ opensOnControlClick WRITE setOpensOnControlClick NOTIFY
                   opensOnControlClickChanged)

public:
    // Shows a built menu at a screen point with the entry `openingOn` (or none, -1) under it.
    using Presenter = std::function<void(std::vector<MenuItem> items, QPoint at, int openingOn,
                                         std::function<void(bool)> onTracking)>;

    explicit ContextMenuView(QQuickItem* parent = nullptr);

    bool active() const { return isActive; }
    void setActive(bool active);
    bool opensOnControlClick() const { return controlClickOpens; }
    void setOpensOnControlClick(bool opens);
    // Native menus by default; tests record instead.
    void setPresenter(Presenter presenter) { present = std::move(presenter); }

    // The menu to show now; empty shows nothing.
    virtual std::vector<MenuItem> makeMenu() { return {}; }
    // Told true just before a menu shows and false once it has closed; emits `tracking`.
    virtual void onTracking(bool isOpen);

    // Opens the menu at the view's top-left corner on a later turn, with the top-level entry titled
    // `openingOn` there when one is; false, and nothing shown, when the view's window is not shown.
    Q_INVOKABLE bool popMenuInPlace(const QString& openingOn = QString());

Q_SIGNALS:
    void activeChanged();
    void opensOnControlClickChanged();
    void tracking(bool isOpen);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void show(QPoint at, const QString& openingOn);

    bool isActive = true;
    bool controlClickOpens = true;
    Presenter present;
};

} // namespace torvel
