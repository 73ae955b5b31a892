/*
 * Keeps the labels whose menus are open and signals only when the set stops or starts being empty,
 * so a second menu opening beside the first is silent.
 */
#include "Torvel/Menus/HeaderMenuTracking.h"

namespace torvel {

HeaderMenuTracking& HeaderMenuTracking::shared() {
    static HeaderMenuTracking tracking;
    return tracking;
}

void HeaderMenuTracking::tracking(const std::string& label, bool isOpen) {
    if (open.contains(label) == isOpen) return;
    const bool wasOpen = anyOpen();
    if (isOpen) {
        open.insert(label);
    } else {
        open.erase(label);
    }
    if (anyOpen() != wasOpen) Q_EMIT anyOpenChanged();
}

} // namespace torvel
