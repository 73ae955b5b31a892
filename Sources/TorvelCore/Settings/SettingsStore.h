#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <memory>
#include <string_view>

// The single access point to the user defaults, replaceable for tests.
namespace torvel::SettingsStore {

inline constexpr std::string_view standardDomain = "es.mirelund.skerrow";

// The override when one is set, else the standard store.
std::shared_ptr<UserDefaults> defaults();

// Always the standard store: the app's own domain, whatever the override.
std::shared_ptr<UserDefaults> shipped();

// Unguarded on purpose: set it before anything reads settings (tests); the app never sets it.
std::shared_ptr<UserDefaults> defaultsOverride();
void setDefaultsOverride(std::shared_ptr<UserDefaults> store);

} // namespace torvel::SettingsStore
