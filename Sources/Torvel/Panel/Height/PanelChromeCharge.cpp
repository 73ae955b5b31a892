/*
 * Adds up the height around the list: notch, hairline, the usage footer's natural height and the
 * undo row if a receipt is present. With a notch of 32, usage of 60 and a receipt, that is 32 +
 * 0.5 + 60 + 24 = 116.5.
 */
#include "Torvel/Panel/Height/PanelChromeCharge.h"

#include "Torvel/Panel/Height/PanelHeightLayout.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"

namespace torvel::PanelChromeCharge {

StoreFacts storeFacts(const ArchiveUndo& archiveUndo) { return StoreFacts{archiveUndo.archiveUndoReceipt().has_value()}; }

double current(double notchHeight, const StoreFacts& facts, double usageNaturalHeight) {
    return notchHeight + PanelHeightLayout::hairline + usageNaturalHeight +
           (facts.archiveUndoReceiptPresent ? PanelHeightLayout::undoRow : 0);
}

double current(double notchHeight, const ArchiveUndo& archiveUndo, double usageNaturalHeight) {
    return current(notchHeight, storeFacts(archiveUndo), usageNaturalHeight);
}

} // namespace torvel::PanelChromeCharge
