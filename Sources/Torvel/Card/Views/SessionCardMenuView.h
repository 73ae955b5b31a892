#pragma once

#include "Torvel/Card/Views/SessionCardMenuSource.h"
#include "Torvel/Menus/MenuItem.h"

#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace torvel {

// Laid over a card (or a tab, or a group header): a right-click, or a click with Control held,
// opens the menu at the pointer; every other press, hover and scroll reaches what lies below.
// A menu is built at the moment it opens and brackets its tracking with true, then false.
// Accessibility's show-menu action opens it at the view's corner.
class SessionCardMenuView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // When false there is no menu and nothing is caught.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(torvel::SessionCardMenuSource* source READ source WRITE setSource NOTIFY sourceChanged)

public:
    // Shows a built menu at a screen point with the entry `openingOn` (or none, -1) under it.
    using Presenter = std::function<void(std::vector<MenuItem> items, QPoint at, int openingOn,
                                         std::function<void(bool)> onTracking)>;

    explicit SessionCardMenuView(QQuickItem* parent = nullptr);

    bool active() const { return isActive; }
    void setActive(bool active);
    SessionCardMenuSource* source() const { return menuSource; }
    void setSource(SessionCardMenuSource* source);
    // Native menus by default; tests record instead.
    void setPresenter(Presenter presenter) { present = std::move(presenter); }

    // The menu to show now; tab and group-header menus supply their own.
    virtual std::vector<MenuItem> makeMenu() const;
    virtual void onTracking(bool isOpen);

    // Opens the menu at the view's top-left corner on a later turn, with the top-level entry titled
    // `openingOn` there when one is; false, and nothing shown, when the view's window is not shown.
    Q_INVOKABLE bool popMenuInPlace(const QString& openingOn = QString());

Q_SIGNALS:
    void activeChanged();
    void sourceChanged();
    void tracking(bool isOpen);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void show(QPoint at, const QString& openingOn);

    bool isActive = true;
    QPointer<SessionCardMenuSource> menuSource;
    Presenter present;
};

} // namespace torvel
