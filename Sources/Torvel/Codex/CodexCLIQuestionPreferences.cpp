/*
 * Implements the question preferences over a user defaults store that is looked up through a
 * function at each read and write, so one class serves both the shared store and a given one.
 */
#include "Torvel/Codex/CodexCLIQuestionPreferences.h"

#include "TorvelCore/Settings/SettingsStore.h"

#include <functional>
#include <utility>

namespace torvel {

namespace {

class UserDefaultsPreferences final : public CodexCLIQuestionPreferences {
public:
    explicit UserDefaultsPreferences(std::function<std::shared_ptr<UserDefaults>()> defaults)
        : defaults(std::move(defaults)) {}

    bool boolForKey(const std::string& key) const override { return defaults()->boolForKey(key); }
    void set(bool value, const std::string& key) override { defaults()->set(UserDefaults::Value(value), key); }

private:
    // Must return a store, as the result is used without a null check.
    std::function<std::shared_ptr<UserDefaults>()> defaults;
};

} // namespace

std::shared_ptr<CodexCLIQuestionPreferences> CodexCLIQuestionPreferences::shared() {
    return std::make_shared<UserDefaultsPreferences>([] { return SettingsStore::defaults(); });
}

std::shared_ptr<CodexCLIQuestionPreferences> CodexCLIQuestionPreferences::over(std::shared_ptr<UserDefaults> defaults) {
    // The captured pointer keeps the given store alive as long as these preferences.
    return std::make_shared<UserDefaultsPreferences>([defaults = std::move(defaults)] { return defaults; });
}

} // namespace torvel
