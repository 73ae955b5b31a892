#pragma once

#include "Torvel/SettingsUI/Usage/UsageSectionModel.h"

#include <QtQml/qqml.h>

namespace torvel {

struct UsageSectionModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::UsageSectionModel)
    QML_ANONYMOUS
};

// The Usage page's model over the app's settings, store and consent queue, as the page makes it.
class LiveUsageSectionModel : public torvel::UsageSectionModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(UsageSectionModel)

public:
    explicit LiveUsageSectionModel(QObject* parent = nullptr);
};

} // namespace torvel
