#pragma once

// Qt first: moc stops at <compare> when it meets it before Qt's own headers.
#include <QObject>

#include "Torvel/Store/Popovers/PanelPopover.h"

#include <set>
#include <string>

namespace torvel {

// The in-panel popovers open now, and how the close that emptied them came. Announces only
// real changes.
class PopoverHolds : public QObject {
    Q_OBJECT

public:
    const std::set<PanelPopover>& open() const { return openValue; }
    // By the popover's own action, or by its view going away; every open resets both.
    bool closedByItsVerb() const { return closedByItsVerbValue; }
    bool closedByUnmount() const { return closedByUnmountValue; }

    void didOpen(const PanelPopover& popover);
    // A close may come for a popover never reported open; it changes nothing.
    void didClose(const PanelPopover& popover, bool byItsVerb, bool byUnmount);
    // The cards of open rename and reminder-time popovers.
    std::set<std::string> cardIds() const;

Q_SIGNALS:
    void openChanged();
    void closedByItsVerbChanged();
    void closedByUnmountChanged();

private:
    std::set<PanelPopover> openValue;
    bool closedByItsVerbValue = false;
    bool closedByUnmountValue = false;
};

} // namespace torvel
