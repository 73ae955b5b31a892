#pragma once

#include "Torvel/UsagePanel/UsageDetailsCenter.h"
#include "Torvel/UsagePanel/UsageHelpSite.h"
#include "Torvel/UsagePanel/UsageInteractionCoordinator.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

// The usage area's objects as types its views and the QML tools know. A view makes its own
// coordinator and help site; the drawer centre is the app's one, reached through the bridge.
struct UsageInteractionCoordinatorForeign {
    Q_GADGET
    QML_FOREIGN(torvel::UsageInteractionCoordinator)
    QML_NAMED_ELEMENT(UsageInteractionCoordinator)
};

struct UsageHelpSiteForeign {
    Q_GADGET
    QML_FOREIGN(torvel::UsageHelpSite)
    QML_NAMED_ELEMENT(UsageHelpSite)
};

struct UsageDetailsCenterForeign {
    Q_GADGET
    QML_FOREIGN(torvel::UsageDetailsCenter)
    QML_NAMED_ELEMENT(UsageDetailsCenter)
    QML_UNCREATABLE("The app has one drawer centre.")
};

} // namespace torvel
