/*
 * Admits one hook write at a time and remembers each source's last failure. A writer calls begin,
 * does its work, may record a failure, and calls release; until then every further begin is
 * refused. The flag is not locked, so calls from several threads need ordering from outside.
 */
#include "TorvelCore/SettingsUI/AgentHookMutationGate.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"

namespace torvel {

bool AgentHookMutationGate::begin(const std::optional<std::string>& claimed) {
    if (busy) return false;
    busy = true;
    source = claimed;
    if (claimed) failureKeys.erase(*claimed);
    return true;
}

// Recorded failures stay, so a row can still show its message after the write has ended.
void AgentHookMutationGate::release() {
    busy = false;
    source.reset();
}

void AgentHookMutationGate::recordFailure(const std::string& failed, std::string key) {
    failureKeys.insert_or_assign(failed, std::move(key));
}

std::optional<std::string> AgentHookMutationGate::failure(const std::string& of) const {
    const auto found = failureKeys.find(of);
    if (found == failureKeys.end()) return std::nullopt;
    return found->second;
}

// Asks the host anew on each call; the result follows the map's ascending order of sources.
std::vector<std::string> AgentHookMutationGate::failingRowsWithHooksOn(const InstallerHost& host) const {
    std::vector<std::string> sources;
    for (const auto& [failed, key] : failureKeys)
        if (ConfigInstaller::hooksEnabled(failed, host)) sources.push_back(failed);
    return sources;
}

void AgentHookMutationGate::clearFailures(const std::vector<std::string>& sources) {
    for (const std::string& cleared : sources) failureKeys.erase(cleared);
}

} // namespace torvel
