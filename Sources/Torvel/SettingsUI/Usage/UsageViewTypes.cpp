#include "Torvel/SettingsUI/Usage/UsageViewTypes.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

LiveUsageSectionModel::LiveUsageSectionModel(QObject* parent)
    : UsageSectionModel(Services{SettingsStore::defaults(), UsageSettingsStore::live(), &UsageBridgeConsentQueue::shared(),
                                 &L10n::shared(), &SettingsNavigation::shared()},
                        parent) {}

} // namespace torvel
