#include "Torvel/Settings/Migrations/ClaudeAppSwitchMigration.h"

namespace torvel::ClaudeAppSwitchMigration {

namespace {

constexpr std::string_view coworkKey = "cli_enabled_cowork";
constexpr std::string_view claudeChatKey = "cli_enabled_claudechat";

// A source's switch is on unless it holds a stored false.
bool isOn(const UserDefaults& defaults, std::string_view key) {
    const auto value = defaults.objectForKey(key);
    const bool* stored = value ? value->as<bool>() : nullptr;
    return !stored || *stored;
}

} // namespace

void runIfNeeded(UserDefaults& defaults) {
    if (defaults.boolForKey(markerKey)) return;
    if (isOn(defaults, coworkKey) != isOn(defaults, claudeChatKey)) {
        defaults.set(true, coworkKey);
        defaults.set(true, claudeChatKey);
    }
    defaults.set(true, markerKey);
}

} // namespace torvel::ClaudeAppSwitchMigration
