#pragma once

namespace torvel {

class ArchiveUndo;

// The height charged for the chrome around the list: the top band, the usage footer and, while an
// archive can be undone, the undo row.
namespace PanelChromeCharge {

// What the charge reads of the store.
struct StoreFacts {
    bool archiveUndoReceiptPresent = false;

    bool operator==(const StoreFacts&) const = default;
};

StoreFacts storeFacts(const ArchiveUndo& archiveUndo);

double current(double notchHeight, const StoreFacts& facts, double usageNaturalHeight);
double current(double notchHeight, const ArchiveUndo& archiveUndo, double usageNaturalHeight);

} // namespace PanelChromeCharge

} // namespace torvel
