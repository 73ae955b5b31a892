#pragma once

#include <QPointer>

namespace torvel {

class AppState;
class PanelHeightBudget;
class PanelHost;

// What the panel's root view is built with, in the order the window controller hands it over; the
// view's own state starts at its defaults with every build.
struct NotchPanelViewParameters {
    AppState* appState = nullptr;
    // The screen has a camera housing at its top edge.
    bool hasNotch = false;
    // The screen's top band, which the closed island fills.
    double notchHeight = 0;
    double notchW = 0;
    double screenWidth = 0;
    bool menusActive = true;
    // Held weakly: the view never keeps its window's controller alive.
    QPointer<PanelHost> panelHost;
    PanelHeightBudget* heightBudget = nullptr;

    bool operator==(const NotchPanelViewParameters&) const = default;
};

} // namespace torvel
