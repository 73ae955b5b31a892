/*
 * Turns Qt's live screens into plain values for the geometry rules. Both free functions walk
 * QGuiApplication::screens() in the same order, so an index from one fits the list from the other
 * while the set of screens stays the same.
 */
#include "Torvel/Panel/Screens/PanelScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace torvel {

PanelScreen PanelScreen::fromQScreen(const QScreen& screen) {
    // The safe areas and auxiliary areas keep their defaults, so hasNotch() is false for a value
    // made here.
    PanelScreen value;
    const QList<QScreen*> screens = QGuiApplication::screens();
    const qsizetype position = screens.indexOf(const_cast<QScreen*>(&screen));
    value.id = position < 0 ? 0 : static_cast<std::uint32_t>(position + 1);
    value.frame = QRectF(screen.geometry());
    value.visibleFrame = QRectF(screen.availableGeometry());
    value.backingScaleFactor = screen.devicePixelRatio();
    value.name = screen.name().toStdString();
    return value;
}

std::vector<PanelScreen> currentScreens() {
    std::vector<PanelScreen> result;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen) result.push_back(PanelScreen::fromQScreen(*screen));
    }
    return result;
}

std::optional<std::size_t> currentMainScreenIndex() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QWindow* focused = QGuiApplication::focusWindow();
    // Without a focused window, or with one that has no screen, the primary screen answers; it is
    // null when there are no screens and is then not found in the list.
    QScreen* main = focused && focused->screen() ? focused->screen() : QGuiApplication::primaryScreen();
    const qsizetype position = screens.indexOf(main);
    if (position < 0) return std::nullopt;
    return static_cast<std::size_t>(position);
}

} // namespace torvel
