#include "Torvel/List/FirstMouseHostingView.h"

#include <QMetaObject>
#include <QMouseEvent>
#include <QQuickWindow>

namespace torvel {

FirstMouseHostingView::FirstMouseHostingView(QQuickItem* parent)
    : QQuickItem(parent),
      remark({this, [this] { return window(); }, [this] { return owed; }, [this] { mark(); }}) {
    // Sees every press on its way to the content, as the document of the design sees them first.
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
}

void FirstMouseHostingView::setNeedsUpdateConstraints(bool needs) {
    if (!needs) {
        setOwed(false);
        return;
    }
    remark.request();
}

void FirstMouseHostingView::mark() {
    setOwed(true);
    // In the next turn, as new rows want to be placed before anything reads them, or in the
    // window's polish phase if a frame comes first; whichever runs first takes the pass.
    if (window()) polish();
    QMetaObject::invokeMethod(this, &FirstMouseHostingView::runOwedPass, Qt::QueuedConnection);
}

void FirstMouseHostingView::updatePolish() { runOwedPass(); }

void FirstMouseHostingView::runOwedPass() {
    if (!owed) return;
    setOwed(false);
    Q_EMIT updateConstraints();
}

void FirstMouseHostingView::setOwed(bool value) {
    if (owed == value) return;
    owed = value;
    Q_EMIT needsUpdateConstraintsChanged();
}

bool FirstMouseHostingView::makesKeyOnPress(const QWindow* window) {
    return window && !(window->flags() & Qt::WindowDoesNotAcceptFocus);
}

void FirstMouseHostingView::pressed() {
    QQuickWindow* own = window();
    if (makesKeyOnPress(own) && !own->isActive()) own->requestActivate();
}

bool FirstMouseHostingView::childMouseEventFilter(QQuickItem*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) pressed();
    // The press goes on to the content either way.
    return false;
}

void FirstMouseHostingView::mousePressEvent(QMouseEvent* event) {
    pressed();
    // A press on the document's bare background is the content's to ignore.
    event->ignore();
}

} // namespace torvel
