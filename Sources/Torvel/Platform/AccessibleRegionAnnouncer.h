#pragma once

#include "Torvel/Platform/AccessibilityAnnouncer.h"

#include <QPointer>
#include <QQuickItem>

#include <vector>

namespace torvel {

// Qt 6.4 carries no announcement event to AT-SPI, so a text is spoken by the name change of an
// invisible element in the window's accessible tree: a status bar for polite texts, an alert for
// assertive ones. A screen reader reads the new name as it would a status line or an alert.
class AccessibleRegionAnnouncer : public AccessibilityAnnouncer {
public:
    static AccessibleRegionAnnouncer& standard();

    // Puts the two regions under a view's root; they go with it.
    void attach(QQuickItem* root);
    void announce(const QString& text, Priority priority) override;

private:
    struct Region {
        QPointer<QQuickItem> item;
        Priority priority = Priority::polite;
    };
    std::vector<Region> regions;
};

} // namespace torvel
