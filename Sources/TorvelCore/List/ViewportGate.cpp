/*
 * Decides by vertical overlap what is close enough to animate or build. nearViewport uses the
 * fixed band, while buildsItem uses a reach that grows with the visible height.
 */
#include "TorvelCore/List/ViewportGate.h"

#include <algorithm>

namespace torvel::ViewportGate {

bool nearViewport(double top, double height, double width, double visibleTop, double visibleHeight) {
    // Written as negations so that NaN sizes count as near too.
    if (!(height > 0) || !(width > 0) || !(visibleHeight > 0)) return true;
    const double bandTop = visibleTop - band;
    const double bandBottom = visibleTop + visibleHeight + band;
    return top < bandBottom && top + height > bandTop;
}

bool buildsItem(bool built, double top, double height, double visibleTop, double visibleHeight) {
    if (!(visibleHeight > 0)) return true;
    // For a visible height of 600 a card is built within 300 and kept within 600; for 100 the band
    // wins, giving 96 and 192.
    const double reach = std::max(band, visibleHeight / 2) * (built ? 2 : 1);
    const double bottom = top + std::max(0.0, height);
    return top < visibleTop + visibleHeight + reach && bottom > visibleTop - reach;
}

bool animationsActive(bool enabled, bool inherited, bool near) { return enabled ? inherited && near : inherited; }

} // namespace torvel::ViewportGate
