/*
 * Drives the panel window with Qt's own calls alone. Screens, pointer and process id are asked of
 * Qt afresh on each call, so the only state kept is the handlers and the screen watch that calls
 * them. Clicks outside the island pass through by way of the window's mask and its input flag.
 */
#include "Torvel/Platform/UnavailablePanelPlatform.h"

#include "Torvel/Panel/Screens/QtScreenWatch.h"

#include <QCoreApplication>
#include <QCursor>
#include <QVariant>
#include <QWindow>

namespace torvel {

UnavailablePanelPlatform::UnavailablePanelPlatform() = default;
// Defined here, where QtScreenWatch is a complete type, as the unique_ptr needs that to delete it.
UnavailablePanelPlatform::~UnavailablePanelPlatform() = default;

std::vector<PanelScreen> UnavailablePanelPlatform::screens() const {
    return currentScreens();
}

std::optional<std::size_t> UnavailablePanelPlatform::mainScreenIndex() const {
    return currentMainScreenIndex();
}

std::int64_t UnavailablePanelPlatform::ownPid() const {
    return QCoreApplication::applicationPid();
}

QPointF UnavailablePanelPlatform::pointerLocation() const {
    return QCursor::pos();
}

void UnavailablePanelPlatform::preparePanelWindow(QWindow& window) {
    // Qt's platform code looks at this property as it shows a window, so it has to be set before
    // orderFront.
    window.setProperty("_q_showWithoutActivating", QVariant(true));
}

void UnavailablePanelPlatform::setIslandRegion(QWindow& window, const QRegion& island) {
    // An empty mask means no mask at all, so a window without an island passes every click instead.
    const bool passesEverything = island.isEmpty();
    // Written only on a change: going from one island to another leaves the flag alone.
    if (window.flags().testFlag(Qt::WindowTransparentForInput) != passesEverything)
        window.setFlag(Qt::WindowTransparentForInput, passesEverything);
    // With an empty island the old mask stays in place until the next island replaces it.
    if (!passesEverything) window.setMask(island);
}

void UnavailablePanelPlatform::orderFront(QWindow& window) {
    if (!window.isVisible()) window.show();
    window.raise();
}

void UnavailablePanelPlatform::orderOut(QWindow& window) {
    window.hide();
}

// Without a window list there is no other window to hand the keyboard back to.
void UnavailablePanelPlatform::takeKeyboard(QWindow& window) {
    // Cleared before the request, since a window with this flag refuses the focus.
    window.setFlag(Qt::WindowDoesNotAcceptFocus, false);
    window.requestActivate();
}

void UnavailablePanelPlatform::giveKeyboardBack(QWindow& window) { window.setFlag(Qt::WindowDoesNotAcceptFocus, true); }

std::optional<std::uint64_t> UnavailablePanelPlatform::windowNumber(const QWindow& window) const {
    // winId() would create the native window, so one that has none yet is reported as none.
    if (!window.handle()) return std::nullopt;
    return static_cast<std::uint64_t>(window.winId());
}

void UnavailablePanelPlatform::watch(Handlers newHandlers) {
    // Stored before the watch is made, so its callback finds the new handlers; a later call
    // replaces both.
    handlers = std::move(newHandlers);
    screenWatch = std::make_unique<QtScreenWatch>([this] {
        if (handlers.screenParametersChanged) handlers.screenParametersChanged();
    });
}

} // namespace torvel
