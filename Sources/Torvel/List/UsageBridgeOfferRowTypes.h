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

class AppState;

// The invitation row's model over the app's settings and the store's account meters, as the
// footer makes it.
class LiveUsageBridgeOfferRowModel : public torvel::UsageBridgeOfferRowModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(UsageBridgeOfferRowModel)
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)

public:
    explicit LiveUsageBridgeOfferRowModel(QObject* parent = nullptr);

    QObject* storeObject() const;
    void setStoreObject(QObject* store);

Q_SIGNALS:
    void storeChanged();

private:
    void readMeters();

    QPointer<AppState> store;
};

} // namespace torvel
