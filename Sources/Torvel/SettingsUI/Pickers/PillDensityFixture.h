#pragma once

#include "TorvelCore/SettingsUI/PillDensityPreview.h"

#include <QObject>

#include <memory>

namespace torvel {

class AppState;
class NotchPanelModel;

// The density preview's sample: a second store beside the app's, with three sessions, that
// watches nothing on the machine and never saves, and the closed island drawn over it.
class PillDensityFixture {
public:
    PillDensityFixture() = delete;

    using Geometry = PillDensityPreview::Geometry;

    // The island's top band in the preview.
    static constexpr double notchHeight = 32;

    // Made on first use and kept for the rest of the run; main thread only.
    static AppState& appState();
    // The same store as the preview's views bind to it.
    static QObject& storeObject();
    // The real island's model over the sample store, for a screen with `geometry`; it takes no
    // pointer input, so it opens nothing and shows no tooltips.
    static std::unique_ptr<NotchPanelModel> island(const Geometry& geometry, QObject* parent = nullptr);
};

} // namespace torvel
