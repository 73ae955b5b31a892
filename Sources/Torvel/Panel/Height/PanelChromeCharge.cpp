#include "Torvel/Panel/Height/PanelChromeCharge.h"

#include "Torvel/Panel/Height/PanelHeightLayout.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"

namespace torvel::PanelChromeCharge {

StoreFacts storeFacts(const AppState& appState) { return StoreFacts{appState.archiveUndo().archiveUndoReceipt().has_value()}; }

double current(double notchHeight, const StoreFacts& facts, double usageNaturalHeight) {
    return notchHeight + PanelHeightLayout::hairline + usageNaturalHeight +
           (facts.archiveUndoReceiptPresent ? PanelHeightLayout::undoRow : 0);
}

double current(double notchHeight, const AppState& appState, double usageNaturalHeight) {
    return current(notchHeight, storeFacts(appState), usageNaturalHeight);
}

} // namespace torvel::PanelChromeCharge
