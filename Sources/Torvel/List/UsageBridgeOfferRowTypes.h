#pragma once

#include "Torvel/Usage/Bridge/UsageBridgeOfferRowModel.h"

#include <QtQml/qqml.h>

namespace torvel {

struct UsageBridgeOfferRowModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::UsageBridgeOfferRowModel)
    QML_ANONYMOUS
};

// The invitation row's model over the app's settings, as the footer makes it.
class LiveUsageBridgeOfferRowModel : public torvel::UsageBridgeOfferRowModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(UsageBridgeOfferRowModel)

public:
    explicit LiveUsageBridgeOfferRowModel(QObject* parent = nullptr);
};

} // namespace torvel
