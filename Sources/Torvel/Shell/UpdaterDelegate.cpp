/*
 * Turns the stored beta choice into update channels, reading the setting afresh on each call.
 */
#include "Torvel/Shell/UpdaterDelegate.h"

#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

std::set<std::string> UpdaterDelegate::allowedChannels() const {
    if (SettingsStore::defaults()->boolForKey("betaUpdates")) return {"beta"};
    return {};
}

} // namespace torvel
