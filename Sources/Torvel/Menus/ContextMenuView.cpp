/*
 * Turns a mouse press or an accessibility request into an open menu. Both paths end in show, which
 * builds the items, finds the entry to open on and hands them to the presenter. A press passes the
 * pointer's position and no entry, while popMenuInPlace waits a turn and passes the view's corner.
 * Tracking reports come back through a guarded pointer, because the view may be destroyed before
 * its menu closes.
 */
#include "Torvel/Menus/ContextMenuView.h"

#include "Torvel/Menus/ContextMenuAccessible.h"
#include "Torvel/Menus/MenuRenderer.h"

#include <QMouseEvent>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

namespace torvel {

namespace {

// Searches the top level only, and the first match wins. Separators are skipped but still counted,
// so in Open, separator, Remove the title Remove gives 2.
int indexTitled(const std::vector<MenuItem>& items, const QString& title) {
    if (title.isEmpty()) return -1;
    const std::string wanted = title.toStdString();
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (items[index].kind != MenuItem::Kind::separator && items[index].title == wanted) return static_cast<int>(index);
    }
    return -1;
}

} // namespace

ContextMenuView::ContextMenuView(QQuickItem* parent)
    : QQuickItem(parent),
      present([](std::vector<MenuItem> items, QPoint at, int openingOn, std::function<void(bool)> onTracking) {
          MenuRenderer::popLater(std::move(items), [at] { return at; }, std::move(onTracking), openingOn);
      }) {
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    ContextMenuAccessible::install();
}

void ContextMenuView::setActive(bool active) {
    if (active == isActive) return;
    isActive = active;
    setAcceptedMouseButtons(active ? Qt::LeftButton | Qt::RightButton : Qt::NoButton);
    Q_EMIT activeChanged();
}

void ContextMenuView::setOpensOnControlClick(bool opens) {
    if (opens == controlClickOpens) return;
    controlClickOpens = opens;
    Q_EMIT opensOnControlClickChanged();
}

void ContextMenuView::onTracking(bool isOpen) { Q_EMIT tracking(isOpen); }

void ContextMenuView::show(QPoint at, const QString& openingOn) {
    std::vector<MenuItem> items = makeMenu();
    if (items.empty()) return;
    // The lookup has to come before the items are moved into the presenter.
    const int under = indexTitled(items, openingOn);
    QPointer<ContextMenuView> self(this);
    present(std::move(items), at, under, [self](bool isOpen) {
        if (self) self->onTracking(isOpen);
    });
}

void ContextMenuView::mousePressEvent(QMouseEvent* event) {
    const bool menuGesture =
        event->button() == Qt::RightButton ||
        (controlClickOpens && event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier));
    if (!isActive || !menuGesture) {
        // Left presses are accepted from Qt only so that a Control-click can be noticed; ignoring
        // the others lets them travel on to the items below.
        event->ignore();
        return;
    }
    event->accept();
    show(event->globalPosition().toPoint(), QString());
}

bool ContextMenuView::popMenuInPlace(const QString& openingOn) {
    if (!isActive || !window() || !window()->isVisible()) return false;
    QPointer<ContextMenuView> self(this);
    // The window may be hidden or the view destroyed before the timer fires, so both are checked
    // again. A true result therefore means that the request was queued, not that a menu appeared.
    QTimer::singleShot(0, this, [self, openingOn] {
        if (!self || !self->window() || !self->window()->isVisible()) return;
        self->show(self->mapToGlobal(QPointF(0, 0)).toPoint(), openingOn);
    });
    return true;
}

} // namespace torvel
