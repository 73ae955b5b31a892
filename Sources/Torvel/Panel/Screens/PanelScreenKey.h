#pragma once

#include "Torvel/Panel/Screens/PanelScreen.h"

#include <QRectF>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The screen set and notch settings a panel was built for; the panel is rebuilt when the current
// key differs from the one of its last build.
struct PanelScreenKey {
    // One screen, with every fact the panel's layout depends on.
    struct Display {
        std::uint32_t id = 0;
        QRectF frame;
        double menuBarHeight = 0;
        double safeAreaTop = 0;
        double safeAreaLeft = 0;
        double safeAreaBottom = 0;
        double safeAreaRight = 0;
        std::optional<QRectF> auxiliaryTopLeftArea;
        std::optional<QRectF> auxiliaryTopRightArea;
        double backingScaleFactor = 1;

        bool operator==(const Display&) const = default;

        static Display of(const PanelScreen& screen);
    };

    std::vector<Display> displays;
    std::string notchHeightMode = "matchNotch";
    double customNotchHeight = 0;

    bool operator==(const PanelScreenKey&) const = default;

    // The key of `screens` under the notch settings stored in the settings store.
    static PanelScreenKey of(const std::vector<PanelScreen>& screens);
    // The key of the desktop's screens now.
    static PanelScreenKey current();
};

} // namespace torvel
