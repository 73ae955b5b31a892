#include "TorvelCore/List/ViewportGate.h"

namespace torvel::ViewportGate {

bool nearViewport(double top, double height, double width, double visibleTop, double visibleHeight) {
    if (!(height > 0) || !(width > 0) || !(visibleHeight > 0)) return true;
    const double bandTop = visibleTop - band;
    const double bandBottom = visibleTop + visibleHeight + band;
    return top < bandBottom && top + height > bandTop;
}

bool animationsActive(bool enabled, bool inherited, bool near) { return enabled ? inherited && near : inherited; }

} // namespace torvel::ViewportGate
