#pragma once

#include "TorvelCore/Onboarding/CardWindowPlacement.h"

#include <optional>

class QWindow;

namespace torvel::X11FrameExtents {

// The decoration the window manager will put around `window`, asked before the window is mapped
// (_NET_REQUEST_FRAME_EXTENTS), so that it can be placed with its title bar on screen. None off X11,
// where the manager does not offer the request, or when it does not answer within a moment.
std::optional<CardWindowPlacement::FrameExtents> request(QWindow& window);

} // namespace torvel::X11FrameExtents
