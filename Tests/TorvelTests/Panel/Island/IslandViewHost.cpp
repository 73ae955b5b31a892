/*
 * Builds the island's root QML view for a test, with a fixed screen and no notch, and hands the
 * view its properties as a map from name to value.
 */
#include "TorvelTests/Panel/Island/IslandViewHost.h"

#include "Torvel/Store/AppState.h"

#include <QVariant>
#include <QVariantMap>

namespace torvel::testing {

std::unique_ptr<ViewHost> islandView(AppState& appState, NotchPanelModel& model, QSize size) {
    // The map holds plain pointers to appState and model, so the caller must keep both alive while
    // the view uses them. The two null entries are typed as QObject pointers, so the view gets
    // null for them instead of a missing key.
    return std::make_unique<ViewHost>(QStringLiteral("Panel/NotchPanelView.qml"),
                                      QVariantMap{{"appState", QVariant::fromValue<QObject*>(&appState)},
                                                  {"model", QVariant::fromValue<QObject*>(&model)},
                                                  {"hasNotch", false},
                                                  {"notchHeight", 32},
                                                  {"notchW", 200},
                                                  {"screenWidth", 1440},
                                                  {"menusActive", true},
                                                  {"panelHost", QVariant::fromValue<QObject*>(nullptr)},
                                                  {"heightBudget", QVariant::fromValue<QObject*>(nullptr)}},
                                      size);
}

} // namespace torvel::testing
