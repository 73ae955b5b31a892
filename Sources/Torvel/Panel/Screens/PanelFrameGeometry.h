#pragma once

#include "Torvel/Panel/Screens/MenuBarIconAvoidance.h"
#include "Torvel/Panel/Height/PanelChromeCharge.h"
#include "Torvel/Panel/Height/PanelHeightLayout.h"
#include "Torvel/Panel/Screens/PanelScreen.h"

#include <QRectF>
#include <QSizeF>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace torvel {

class PanelHeightBudget;

// Where the panel window stands: on which screen, how big, and where along the top edge. The
// window is always the size of the open panel; the closed island is drawn inside it.
//
// Every formula is written in Qt's global coordinates: origin at the top left, y growing
// downwards. The panel hangs from the screen's top edge (its y is `frame.top()`), and the usable
// height runs from that edge down to the bottom of the visible frame.
namespace PanelFrameGeometry {

inline constexpr std::string_view screenChoicePrefix = "screen_";
inline constexpr double iconClearance = 8;
inline constexpr double mostIconDodgeShare = 0.25;
inline constexpr double repinTolerance = 0.5;

// The screen "displayChoice" names ("screen_" and an index into `screens`), else `preferred`.
std::optional<std::size_t> chosenScreenIndex(std::string_view displayChoice, const std::vector<PanelScreen>& screens,
                                             std::optional<std::size_t> preferred);

// The panel's size on a screen, with the two facts the height budget is told.
struct PanelSize {
    QSizeF size;
    double usable = 0;
    double topChrome = 0;

    bool operator==(const PanelSize&) const = default;
};

// `topBarHeight` is the screen's top band and `chromeCharge` the charge of the chrome for it.
PanelSize panelSize(const PanelScreen& screen, double topBarHeight, std::int64_t maxVisibleSessions,
                    const PanelListColumn& listColumn, double chromeCharge);

// The same from the budget's measurements; writes the usable height and top band into the budget
// (only what changed, so an unchanged screen notifies nobody).
PanelSize panelSize(const PanelScreen& screen, double topBarHeight, std::int64_t maxVisibleSessions,
                    PanelHeightBudget& budget, const PanelChromeCharge::StoreFacts& storeFacts);

// Ranges of other applications' menu-bar icons; asked only when the panel would dodge them.
using OccupiedRanges = std::function<std::vector<MenuBarIconAvoidance::Range>()>;

// Centred on the screen's top edge, moved by the user's offset when dragging is allowed, or
// beside the menu-bar icons it would cover, and kept on the screen.
QRectF panelFrame(const PanelScreen& screen, QSizeF size, bool allowHorizontalDrag, double horizontalOffset,
                  bool avoidMenuBarIcons, const OccupiedRanges& occupiedRanges);

// A panel whose top edge drifted from the screen's by more than half a point must be pinned back;
// horizontal moves never need it.
bool needsRepin(double panelTop, const PanelScreen& screen);

} // namespace PanelFrameGeometry

} // namespace torvel
