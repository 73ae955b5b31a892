/*
 * Owns a QML card window from the first show to its close. show builds the engine and view, loads
 * the content and then follows the root item's implicit height through setContentHeight.
 * eventFilter turns the Close event into closing, which gives up both objects and schedules the
 * waiters. A null view means that no window is open, so the methods test it before using it.
 */
#include "Torvel/Onboarding/CardWindowController.h"

#include "Torvel/Panel/Screens/PanelScreen.h"
#include "Torvel/Panel/Screens/ScreenDetector.h"
#include "Torvel/Platform/X11/X11FrameExtents.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTimer>

#include <vector>

namespace torvel {

CardWindowController::CardWindowController(QObject* parent) : QObject(parent) {}

// Defined here because the header only forward-declares the QML types, which unique_ptr needs
// complete to delete. The view is declared after the engine and so is destroyed before it.
CardWindowController::~CardWindowController() = default;

std::optional<CardWindowPlacement::Surroundings> CardWindowController::surroundings() const {
    QScreen* screen = view ? view->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    const auto rect = [](const QRectF& area) { return PanelRect{area.x(), area.y(), area.width(), area.height()}; };
    const PanelScreen here = PanelScreen::fromQScreen(*screen);
    const std::vector<PanelScreen> screens = currentScreens();
    const std::optional<std::size_t> main = currentMainScreenIndex();
    // The index and the list come from separate calls, so an index past the end counts as no main
    // screen.
    const std::optional<PanelScreen> mainScreen =
        main && *main < screens.size() ? std::optional<PanelScreen>(screens[*main]) : std::nullopt;
    return CardWindowPlacement::Surroundings{rect(here.frame), rect(here.visibleFrame),
                                             ScreenDetector::topBarHeight(here, mainScreen), frame};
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
    // Asked first, so that the height cap already leaves room for the title bar.
    frame = X11FrameExtents::request(*view).value_or(CardWindowPlacement::FrameExtents{});
    const QSize size = contentSize();
    view->setMinimumSize(size);
    view->setMaximumSize(size);
    view->resize(size);
    // The root item is stretched to the window, so its implicit height, not its height, tells how
    // much room the content wants.
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    // Has to come before setSource, because initial properties are applied while the root object
    // is created.
    view->setInitialProperties(contentProperties());
    view->setSource(contentSource());
    // There is no root when the content failed to load; the window then keeps the subclass's size.
    if (QQuickItem* root = view->rootObject()) {
        connect(root, &QQuickItem::implicitHeightChanged, this, [this, root] { setContentHeight(root->implicitHeight()); });
        // A height settled during loading was signalled before the connection existed, so it is
        // applied by hand.
        if (root->implicitHeight() > 0) setContentHeight(root->implicitHeight());
    }
    view->installEventFilter(this);
    // Placement uses the view's width and height, so it follows the sizing above.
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
    // From the start of closing the view is null, so a callback registered then runs at once,
    // ahead of waiters still queued.
    if (!view) {
        closed();
        return;
    }
    closeWaiters.push_back(std::move(closed));
}

void CardWindowController::setContentHeight(double height) {
    if (!view || height <= 0) return;
    const auto around = surroundings();
    const QSize size(contentSize().width(),
                     static_cast<int>(CardWindowPlacement::contentHeight(height, around ? &*around : nullptr)));
    // An unchanged height after the cap and the cast to whole pixels needs no resize.
    if (size == view->size()) return;
    // Qt keeps a window's top-left corner when it is resized, so its top edge stays put.
    view->setMinimumSize(size);
    view->setMaximumSize(size);
    view->resize(size);
}

void CardWindowController::placeBelowMenuBar() {
    if (!view) return;
    const auto around = surroundings();
    if (!around) return;
    const PanelRect content = CardWindowPlacement::contentFrame(*around, view->width(), view->height());
    view->setPosition(static_cast<int>(content.x), static_cast<int>(content.y));
}

void CardWindowController::closing() {
    windowWillClose();
    // The window goes first, so a waiter that opens another builds a new one; the waiters run on a
    // later turn of the loop.
    if (QQuickView* closed = view.release()) closed->deleteLater();
    if (QQmlEngine* old = engine.release()) old->deleteLater();
    // Passing this as context drops the call if the controller is destroyed first.
    QTimer::singleShot(0, this, [this] { releaseCloseWaiters(); });
}

void CardWindowController::releaseCloseWaiters() {
    std::vector<std::function<void()>> waiting;
    // Swapped out first, so a waiter that shows a new window and waits on it adds to the fresh
    // list, not to the one being looped over.
    waiting.swap(closeWaiters);
    for (const auto& waiter : waiting) waiter();
}

} // namespace torvel
