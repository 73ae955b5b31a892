#include "Torvel/Panel/PanelChromeCharge.h"

#include "Torvel/Panel/PanelHeightLayout.h"

namespace torvel::PanelChromeCharge {

StoreFacts storeFacts(const AppState&) {
    // The store keeps no archive-undo receipt yet, so no undo row is ever standing.
    return StoreFacts{};
}

double current(double notchHeight, const StoreFacts& facts, double usageNaturalHeight) {
    return notchHeight + PanelHeightLayout::hairline + usageNaturalHeight +
           (facts.archiveUndoReceiptPresent ? PanelHeightLayout::undoRow : 0);
}

double current(double notchHeight, const AppState& appState, double usageNaturalHeight) {
    return current(notchHeight, storeFacts(appState), usageNaturalHeight);
}

} // namespace torvel::PanelChromeCharge
