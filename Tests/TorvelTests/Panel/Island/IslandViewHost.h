/*
 * Builds the island's root QML view inline for tests that include this header, passing its
 * properties as a map and letting the caller choose the notch height.
 */
#pragma once

#include "TorvelTests/Chrome/ChromeViewHost.h"

#include "Torvel/Panel/Island/NotchPanelModel.h"

#include <QSize>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace torvel::testing {

// The island's root view over `model`, on the screen `islandInputs` describes, with no panel host.
inline std::unique_ptr<ViewHost> islandView(QObject& appState, NotchPanelModel& model, QSize size,
                                            double notchHeight = 32) {
    // The widths 200 and 1440 and the default height 32 repeat the numbers in islandInputs; change
    // them together, or the view and the inputs describe different screens. appState and model go
    // in as plain pointers and must outlive their use by the view.
    return std::make_unique<ViewHost>(QStringLiteral("Panel/NotchPanelView.qml"),
                                      QVariantMap{{"appState", QVariant::fromValue<QObject*>(&appState)},
                                                  {"model", QVariant::fromValue<QObject*>(&model)},
                                                  {"hasNotch", false},
                                                  {"notchHeight", notchHeight},
                                                  {"notchW", 200},
                                                  {"screenWidth", 1440},
                                                  {"menusActive", true},
                                                  {"panelHost", QVariant::fromValue<QObject*>(nullptr)},
                                                  {"heightBudget", QVariant::fromValue<QObject*>(nullptr)}},
                                      size);
}

} // namespace torvel::testing
