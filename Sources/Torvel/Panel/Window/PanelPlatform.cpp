/*
 * Chooses the desktop backend: X11 if it opens, otherwise the unavailable platform after logging
 * the reason, so the caller gets an object either way.
 */
#include "Torvel/Panel/Window/PanelPlatform.h"

#include "TorvelCore/Log/Log.h"
#include "Torvel/Platform/UnavailablePanelPlatform.h"
#include "Torvel/Platform/X11/X11PanelPlatform.h"

namespace torvel {

std::unique_ptr<PanelPlatform> PanelPlatform::forApplication() {
    std::string failure;
    if (std::unique_ptr<X11PanelPlatform> x11 = X11PanelPlatform::open(failure)) return x11;
    Log("Hover").info("hover panel=platform unavailable reason=" + failure);
    return std::make_unique<UnavailablePanelPlatform>();
}

} // namespace torvel
