#pragma once

#include "Torvel/Usage/Bridge/UsageBridgeOfferRowModel.h"

#include <QPointer>
#include <QtQml/qqml.h>

namespace torvel {

struct UsageBridgeOfferRowModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::UsageBridgeOfferRowModel)
    QML_ANONYMOUS
};

class UsageState;

// The invitation row's model over the app's settings and the usage state's account meters, as the
// footer makes it.
class LiveUsageBridgeOfferRowModel : public torvel::UsageBridgeOfferRowModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(UsageBridgeOfferRowModel)
    Q_PROPERTY(QObject* usage READ usageObject WRITE setUsageObject NOTIFY usageChanged)

public:
    explicit LiveUsageBridgeOfferRowModel(QObject* parent = nullptr);

    QObject* usageObject() const;
    void setUsageObject(QObject* usage);

Q_SIGNALS:
    void usageChanged();

private:
    void readMeters();

    QPointer<UsageState> usage;
};

} // namespace torvel
