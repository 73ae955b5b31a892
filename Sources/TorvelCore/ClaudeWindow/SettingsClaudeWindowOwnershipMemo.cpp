#include "TorvelCore/ClaudeWindow/SettingsClaudeWindowOwnershipMemo.h"

#include "TorvelCore/Settings/SettingsStore.h"

#include <cmath>
#include <cstdint>

namespace torvel {

namespace {

std::optional<std::int64_t> number(const std::optional<UserDefaults::Value>& value) {
    if (!value) return std::nullopt;
    if (const std::int64_t* integer = value->as<std::int64_t>()) return *integer;
    if (const double* real = value->as<double>(); real && std::isfinite(*real)) return static_cast<std::int64_t>(*real);
    return std::nullopt;
}

} // namespace

std::optional<ProcessIdentity> SettingsClaudeWindowOwnershipMemo::owned() const {
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    const std::optional<std::int64_t> pid = number(defaults->objectForKey(pidKey));
    if (!pid) return std::nullopt;
    ProcessIdentity process{static_cast<std::int32_t>(static_cast<std::uint32_t>(*pid)), std::nullopt};
    if (const std::optional<std::int64_t> start = number(defaults->objectForKey(startKey))) {
        process.startTime = timePointFromSecondsSince1970(static_cast<double>(*start));
    }
    return process;
}

void SettingsClaudeWindowOwnershipMemo::setOwned(std::optional<ProcessIdentity> process) {
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    if (!process) {
        defaults->removeObject(pidKey);
        defaults->removeObject(startKey);
        return;
    }
    defaults->set(static_cast<std::int64_t>(process->pid), pidKey);
    if (process->startTime) {
        defaults->set(static_cast<std::int64_t>(std::floor(secondsSince1970(*process->startTime))), startKey);
    } else {
        defaults->removeObject(startKey);
    }
}

} // namespace torvel
