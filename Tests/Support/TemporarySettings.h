#pragma once

#include "Support/TemporaryFolder.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <memory>
#include <string>
#include <string_view>

namespace torvel::testing {

// A settings store in a temporary folder, installed as the settings override while it lives.
class TemporarySettings {
public:
    TemporarySettings() {
        savedOverride = SettingsStore::defaultsOverride();
        defaults = UserDefaults::atFilePath(path("settings.json"));
        SettingsStore::setDefaultsOverride(defaults);
    }

    TemporarySettings(const TemporarySettings&) = delete;
    TemporarySettings& operator=(const TemporarySettings&) = delete;

    ~TemporarySettings() {
        SettingsStore::setDefaultsOverride(savedOverride);
    }

    std::string path(std::string_view name) const { return folder + "/" + std::string(name); }

    // What a fresh store reads from the file: the values that were really written.
    UserDefaults::Dictionary stored() const { return UserDefaults::atFilePath(defaults->filePath())->persistentDomain(); }

    // Stores JSON text as a byte string, the way the app keeps its JSON documents.
    void setJSON(std::string_view jsonText, std::string_view key) const {
        defaults->set(Bytes(jsonText.begin(), jsonText.end()), key);
    }

    // The JSON held by the byte string under `key`, or null when there is none.
    JSON json(std::string_view key) const {
        const auto bytes = defaults->dataForKey(key);
        if (!bytes) return nullptr;
        return JSONReading::parse(asStringView(*bytes)).value_or(JSON());
    }

private:
    TemporaryFolder temporary{"torvel-settings"};

public:
    const std::string folder = temporary.path();
    std::shared_ptr<UserDefaults> defaults;

private:
    std::shared_ptr<UserDefaults> savedOverride;
};

} // namespace torvel::testing
