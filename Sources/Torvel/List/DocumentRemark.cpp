/*
 * Passes a view's layout request through the shared fuse: an admitted one marks the view at once,
 * a refused one leaves the marking to a queued call. The fuse is given views and windows as their
 * addresses and gets its turn ends from the event dispatcher of the application's thread.
 */
#include "Torvel/List/DocumentRemark.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

namespace torvel {
namespace {

int itemsUnder(const QQuickItem* item) {
    // The item itself counts, so a parent with two childless children gives 3.
    int count = 1;
    for (const QQuickItem* child : item->childItems()) count += itemsUnder(child);
    return count;
}

DocumentRemarkFuse::Identity identity(const void* object) { return reinterpret_cast<DocumentRemarkFuse::Identity>(object); }

} // namespace

DocumentRemark::DocumentRemark(Target target) : target(std::move(target)) {}

DocumentRemarkFuse& DocumentRemark::fuse() {
    static DocumentRemarkFuse shared([](std::function<void()> turnEnded) {
        QCoreApplication* app = QCoreApplication::instance();
        QAbstractEventDispatcher* dispatcher = app ? QAbstractEventDispatcher::instance(app->thread()) : nullptr;
        if (!dispatcher) return;
        // With the dispatcher as context object, the connection ends when the dispatcher is
        // destroyed.
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, turnEnded);
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, turnEnded);
    });
    return shared;
}

int DocumentRemark::viewCount(const QQuickWindow* window) {
    const QQuickItem* top = window ? window->contentItem() : nullptr;
    if (!top) return 0;
    while (top->parentItem()) top = top->parentItem();
    return itemsUnder(top);
}

void DocumentRemark::request() {
    if (target.marked()) return;
    QQuickWindow* window = target.window ? target.window() : nullptr;
    const std::optional<DocumentRemarkFuse::Identity> windowKey =
        window ? std::optional(identity(window)) : std::nullopt;
    // The count goes in as a function, so the item tree is walked only if the fuse calls it.
    if (fuse().admit(identity(target.view), windowKey, [window] { return viewCount(window); })) {
        target.mark();
    } else {
        parkRemark();
    }
}

void DocumentRemark::parkRemark() {
    if (parked) return;
    parked = true;
    // Queued on the view: a view destroyed before its turn takes its replay with it. Events
    // posted while the loop delivers its own wait for the next turn.
    QMetaObject::invokeMethod(
        target.view,
        [this] {
            // Cleared before marking, so a request refused while mark runs can park a replay of
            // its own.
            parked = false;
            target.mark();
        },
        Qt::QueuedConnection);
}

} // namespace torvel
