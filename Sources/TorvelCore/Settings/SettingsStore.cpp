#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel::SettingsStore {

namespace {

// Both live for the whole process, so that code running at exit can still read settings.
std::shared_ptr<UserDefaults>& overrideSlot() {
    static auto* slot = new std::shared_ptr<UserDefaults>();
    return *slot;
}

} // namespace

std::shared_ptr<UserDefaults> shipped() {
    static auto* standard = new std::shared_ptr<UserDefaults>(UserDefaults::forDomain(std::string(standardDomain)));
    return *standard;
}

std::shared_ptr<UserDefaults> defaults() {
    if (auto store = overrideSlot()) return store;
    return shipped();
}

std::shared_ptr<UserDefaults> defaultsOverride() { return overrideSlot(); }

void setDefaultsOverride(std::shared_ptr<UserDefaults> store) { overrideSlot() = std::move(store); }

} // namespace torvel::SettingsStore
