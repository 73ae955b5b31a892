/*
 * Reads the comma-separated tool names into a set, which drops repeats and is empty when nothing
 * is stored.
 */
#include "SettingsManager.h"

#include "SettingsStore.h"
#include "Support/Text.h"

namespace torvel {

std::set<std::string> SettingsManager::autoApproveTools() {
    const std::string text = SettingsStore::defaults()->stringForKey("autoApproveTools").value_or("");
    const std::vector<std::string> pieces = Text::split(text, ',', true);
    return {pieces.begin(), pieces.end()};
}

} // namespace torvel
