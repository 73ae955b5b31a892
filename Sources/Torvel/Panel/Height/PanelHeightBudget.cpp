/*
 * Holds the panel's shared heights and announces each change. The setters compare, store and then
 * signal, so a slot that reads the property back gets the new value. Measured footer heights come
 * in through reportUsageNaturalHeight, which rounds them before using the plain setter.
 */
#include "Torvel/Panel/Height/PanelHeightBudget.h"

#include <cmath>

namespace torvel {

// Equality is `==` throughout, so a value that is not a number always counts as a change.

PanelHeightBudget::PanelHeightBudget(std::optional<double> usable, double topChrome, QObject* parent)
    : QObject(parent), usableValue(usable), topChromeValue(topChrome) {}

void PanelHeightBudget::setUsable(std::optional<double> usable) {
    if (usable == usableValue) return;
    usableValue = usable;
    Q_EMIT usableChanged();
}

void PanelHeightBudget::setTopChrome(double topChrome) {
    if (topChrome == topChromeValue) return;
    topChromeValue = topChrome;
    Q_EMIT topChromeChanged();
}

void PanelHeightBudget::setListColumn(const PanelListColumn& listColumn) {
    if (listColumn == listColumnValue) return;
    listColumnValue = listColumn;
    Q_EMIT listColumnChanged();
}

void PanelHeightBudget::setUsageNaturalHeight(double height) {
    if (height == usageNaturalHeightValue) return;
    usageNaturalHeightValue = height;
    Q_EMIT usageNaturalHeightChanged();
}

void PanelHeightBudget::reportUsageNaturalHeight(double height, double scale) {
    if (!std::isfinite(height) || height < 0 || !std::isfinite(scale) || scale <= 0) return;
    // Rounds up so the footer is not cut off: 40.3 points at scale 2 is 80.6 pixels, becomes 81
    // and is stored as 40.5.
    const double snapped = std::ceil(height * scale) / scale;
    // A very large finite height can still overflow when multiplied by the scale.
    if (!std::isfinite(snapped)) return;
    setUsageNaturalHeight(snapped);
}

} // namespace torvel
