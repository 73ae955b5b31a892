#pragma once

#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QScreen;

namespace torvel {

// One screen as the panel's geometry sees it, in Qt's global coordinates (points, origin at the
// top left, y growing downwards). A plain value, so the geometry rules can be tested without a display.
struct PanelScreen {
    // The screen's position in the desktop's screen list, counted from 1; 0 when it is not listed.
    std::uint32_t id = 0;
    QRectF frame;
    // The area left once top and bottom panels are taken away.
    QRectF visibleFrame;
    double safeAreaTop = 0;
    double safeAreaLeft = 0;
    double safeAreaBottom = 0;
    double safeAreaRight = 0;
    // The regions beside a camera housing; no Linux screen reports them.
    std::optional<QRectF> auxiliaryTopLeftArea;
    std::optional<QRectF> auxiliaryTopRightArea;
    double backingScaleFactor = 1;
    std::string name;

    bool operator==(const PanelScreen&) const = default;

    bool hasNotch() const { return auxiliaryTopLeftArea.has_value() || auxiliaryTopRightArea.has_value(); }
    // The band between the top of the screen and the top of its visible frame (a top panel's height).
    double menuBarHeight() const { return visibleFrame.top() - frame.top(); }

    static PanelScreen fromQScreen(const QScreen& screen);
};

// The desktop's screens, in the order Qt lists them.
std::vector<PanelScreen> currentScreens();
// Index in `currentScreens()` of the screen holding the window that receives keyboard input, else
// of the primary screen; none without screens.
std::optional<std::size_t> currentMainScreenIndex();

} // namespace torvel
