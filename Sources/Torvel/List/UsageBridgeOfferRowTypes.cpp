#include "Torvel/List/UsageBridgeOfferRowTypes.h"

#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

LiveUsageBridgeOfferRowModel::LiveUsageBridgeOfferRowModel(QObject* parent)
    : UsageBridgeOfferRowModel(SettingsStore::defaults(), UsageBridgeOfferRowModel::liveOpenUsageSettings(), parent) {}

} // namespace torvel
