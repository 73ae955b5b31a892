#pragma once

#include "TorvelTests/Chrome/ChromeViewHost.h"

#include "Torvel/Panel/Island/NotchPanelModel.h"

#include <QSize>

#include <memory>

namespace torvel {
class AppState;
}

namespace torvel::testing {

// The island's root view over `model`, on the screen `islandInputs` describes, with no panel host.
std::unique_ptr<ViewHost> islandView(AppState& appState, NotchPanelModel& model, QSize size);

} // namespace torvel::testing
