/*
 * Feeds the offer row's model with the account meters of whichever usage state is set, reading
 * them once on setting and again at each change signal.
 */
#include "Torvel/List/UsageBridgeOfferRowTypes.h"

#include "Torvel/Usage/UsageState.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

LiveUsageBridgeOfferRowModel::LiveUsageBridgeOfferRowModel(QObject* parent)
    : UsageBridgeOfferRowModel(SettingsStore::defaults(), UsageBridgeOfferRowModel::liveOpenUsageSettings(), parent) {}

QObject* LiveUsageBridgeOfferRowModel::usageObject() const { return usage.data(); }

void LiveUsageBridgeOfferRowModel::setUsageObject(QObject* object) {
    // An object of another type casts to null and is treated as no usage, which leaves the meters
    // empty.
    UsageState* next = qobject_cast<UsageState*>(object);
    if (usage == next) return;
    if (usage) QObject::disconnect(usage.data(), nullptr, this, nullptr);
    usage = next;
    if (usage) QObject::connect(usage.data(), &UsageState::accountMetersChanged, this, &LiveUsageBridgeOfferRowModel::readMeters);
    // The connection brings only later changes, so the present meters are read at once.
    readMeters();
    Q_EMIT usageChanged();
}

void LiveUsageBridgeOfferRowModel::readMeters() {
    setAccountMeters(usage ? usage->accountMeters() : std::vector<AccountMeter>{});
}

} // namespace torvel
