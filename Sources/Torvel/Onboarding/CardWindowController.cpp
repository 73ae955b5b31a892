#include "Torvel/Onboarding/CardWindowController.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace torvel {

int CardWindowController::cappedHeight(double wanted, std::optional<QRect> availableGeometry) {
    const int cap = availableGeometry ? availableGeometry->height() - screenMargin : capWithoutScreen;
    return std::max(1, std::min(static_cast<int>(std::ceil(wanted)), cap));
}

QPoint CardWindowController::placement(const QRect& availableGeometry, const QSize& window) {
    return {availableGeometry.x() + (availableGeometry.width() - window.width()) / 2, availableGeometry.y() + topInset};
}

CardWindowController::CardWindowController(QObject* parent) : QObject(parent) {}

CardWindowController::~CardWindowController() = default;

std::optional<QRect> CardWindowController::availableGeometry() const {
    QScreen* screen = view ? view->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return screen->availableGeometry();
}

void CardWindowController::show() {
    if (view) {
        view->show();
        view->raise();
        view->requestActivate();
        return;
    }
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view = std::make_unique<QQuickView>(engine.get(), nullptr);
    view->setTitle(windowTitle());
    view->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const QSize size = contentSize();
    view->setMinimumSize(size);
    view->setMaximumSize(size);
    view->resize(size);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setInitialProperties(contentProperties());
    view->setSource(contentSource());
    if (QQuickItem* root = view->rootObject()) {
        connect(root, &QQuickItem::implicitHeightChanged, this, [this, root] { setContentHeight(root->implicitHeight()); });
        if (root->implicitHeight() > 0) setContentHeight(root->implicitHeight());
    }
    view->installEventFilter(this);
    placeBelowMenuBar();
    view->show();
    view->raise();
    view->requestActivate();
}

bool CardWindowController::eventFilter(QObject* watched, QEvent* event) {
    // Every way of closing (the title bar, a key, the app) arrives as this one event.
    if (view && watched == view.get() && event->type() == QEvent::Close) closing();
    return QObject::eventFilter(watched, event);
}

void CardWindowController::close() {
    if (view) view->close();
}

void CardWindowController::waitUntilClosed(std::function<void()> closed) {
    if (!view) {
        closed();
        return;
    }
    closeWaiters.push_back(std::move(closed));
}

void CardWindowController::setContentHeight(double height) {
    if (!view || height <= 0) return;
    const QSize size(contentSize().width(), cappedHeight(height, availableGeometry()));
    if (size == view->size()) return;
    // Qt keeps a window's top-left corner when it is resized, so its top edge stays put.
    view->setMinimumSize(size);
    view->setMaximumSize(size);
    view->resize(size);
}

void CardWindowController::placeBelowMenuBar() {
    if (!view) return;
    if (const std::optional<QRect> area = availableGeometry()) view->setPosition(placement(*area, view->size()));
}

void CardWindowController::closing() {
    windowWillClose();
    // The window goes first, so a waiter that opens another builds a new one; the waiters run on a
    // later turn of the loop.
    if (QQuickView* closed = view.release()) closed->deleteLater();
    if (QQmlEngine* old = engine.release()) old->deleteLater();
    QTimer::singleShot(0, this, [this] { releaseCloseWaiters(); });
}

void CardWindowController::releaseCloseWaiters() {
    std::vector<std::function<void()>> waiting;
    waiting.swap(closeWaiters);
    for (const auto& waiter : waiting) waiter();
}

} // namespace torvel
