#include "Torvel/List/UsageBridgeOfferRowTypes.h"

#include "Torvel/Store/AppState.h"
#include "Torvel/Usage/UsageState.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

LiveUsageBridgeOfferRowModel::LiveUsageBridgeOfferRowModel(QObject* parent)
    : UsageBridgeOfferRowModel(SettingsStore::defaults(), UsageBridgeOfferRowModel::liveOpenUsageSettings(), parent) {}

QObject* LiveUsageBridgeOfferRowModel::storeObject() const { return store.data(); }

void LiveUsageBridgeOfferRowModel::setStoreObject(QObject* object) {
    AppState* next = qobject_cast<AppState*>(object);
    if (store == next) return;
    if (store) QObject::disconnect(&store->usage(), nullptr, this, nullptr);
    store = next;
    if (store) {
        QObject::connect(&store->usage(), &UsageState::accountMetersChanged, this, &LiveUsageBridgeOfferRowModel::readMeters);
    }
    readMeters();
    Q_EMIT storeChanged();
}

void LiveUsageBridgeOfferRowModel::readMeters() {
    setAccountMeters(store ? store->usage().accountMeters() : std::vector<AccountMeter>{});
}

} // namespace torvel
