/*
 * Chooses the panel's platform at run time: X11 if it opens, otherwise a logged reason and the
 * unavailable platform, so callers get an object either way.
 */
#include "PanelPlatform.h"

#include "Support/Log.h"
#include "UnavailablePanelPlatform.h"
#include "X11PanelPlatform.h"

namespace torvel {

std::unique_ptr<PanelPlatform> PanelPlatform::forApplication() {
    std::string failure;
    if (std::unique_ptr<X11PanelPlatform> x11 = X11PanelPlatform::open(failure)) return x11;
    Log("Hover").info("hover panel=platform unavailable reason=" + failure);
    return std::make_unique<UnavailablePanelPlatform>();
}

} // namespace torvel
