/*
 * Copies the layout facts of each screen and two notch settings into one value that can be
 * compared with an earlier one. The screen's name is left out, and of its visible frame only the
 * top band's height counts, so a bottom panel that changes size leaves the key equal.
 */
#include "Torvel/Panel/Screens/PanelScreenKey.h"

#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

PanelScreenKey::Display PanelScreenKey::Display::of(const PanelScreen& screen) {
    Display display;
    display.id = screen.id;
    display.frame = screen.frame;
    display.menuBarHeight = screen.menuBarHeight();
    display.safeAreaTop = screen.safeAreaTop;
    display.safeAreaLeft = screen.safeAreaLeft;
    display.safeAreaBottom = screen.safeAreaBottom;
    display.safeAreaRight = screen.safeAreaRight;
    display.auxiliaryTopLeftArea = screen.auxiliaryTopLeftArea;
    display.auxiliaryTopRightArea = screen.auxiliaryTopRightArea;
    display.backingScaleFactor = screen.backingScaleFactor;
    return display;
}

PanelScreenKey PanelScreenKey::of(const std::vector<PanelScreen>& screens) {
    PanelScreenKey key;
    for (const PanelScreen& screen : screens) key.displays.push_back(Display::of(screen));
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    // An unset mode reads as matchNotch, so storing that same value later does not change the key.
    key.notchHeightMode = defaults->stringForKey("notchHeightMode").value_or("matchNotch");
    key.customNotchHeight = defaults->doubleForKey("customNotchHeight");
    return key;
}

PanelScreenKey PanelScreenKey::current() { return of(currentScreens()); }

} // namespace torvel
