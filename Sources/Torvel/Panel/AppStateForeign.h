#pragma once

#include "Torvel/Store/AppState.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

// Makes the store a type the panel's views and the QML tools know, so the root binds to its
// properties by name. The one store is handed in by the hosting view, never made in QML.
struct AppStateForeign {
    Q_GADGET
    QML_FOREIGN(torvel::AppState)
    QML_NAMED_ELEMENT(AppState)
    QML_UNCREATABLE("The panel is handed the app's one store.")
};

} // namespace torvel
