#pragma once

#include <QObject>

namespace torvel {

// The measured natural heights of the list column's parts, in points.
struct PanelListColumn {
    Q_GADGET
    Q_PROPERTY(double tabs MEMBER tabs)
    Q_PROPERTY(double plate MEMBER plate)
    Q_PROPERTY(double notice MEMBER notice)
    Q_PROPERTY(double appNotice MEMBER appNotice)
    Q_PROPERTY(double firstRestCard MEMBER firstRestCard)
    Q_PROPERTY(bool plateHeldInline MEMBER plateHeldInline)

public:
    double tabs = 0;
    double plate = 0;
    double notice = 0;
    double appNotice = 0;
    double firstRestCard = 0;
    // The plate is laid out with the rest instead of in a scroll area of its own, so it is not capped.
    bool plateHeldInline = false;

    bool operator==(const PanelListColumn&) const = default;
};

} // namespace torvel
