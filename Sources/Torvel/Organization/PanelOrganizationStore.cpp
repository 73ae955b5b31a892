/*
 * Keeps a snapshot of the legacy values as JSON text under one backup key. Each value is
 * serialized to a binary property list, then Base64 encoded; reading undoes these layers in
 * reverse.
 */
#include "Torvel/Organization/PanelOrganizationStore.h"

#include "Torvel/Persistence/BinaryPropertyList.h"
#include "TorvelCore/Support/Base64.h"

#include <algorithm>

namespace torvel::PanelOrganizationStore {

JSON Backup::toJSON() const {
    JSON encodedOriginals = JSON::object();
    for (const auto& [key, bytes] : originals) encodedOriginals[key] = Base64::encoded(bytes);
    return JSON{{"originals", std::move(encodedOriginals)}};
}

// One entry that is not a string or fails to decode rejects the whole backup, so a partial one is
// never returned.
std::optional<Backup> Backup::fromJSON(const JSON& json) {
    const JSON* encodedOriginals = json.is_object() ? JSONReading::member(json, "originals") : nullptr;
    if (!encodedOriginals || !encodedOriginals->is_object()) return std::nullopt;
    Backup backup;
    for (auto it = encodedOriginals->begin(); it != encodedOriginals->end(); ++it) {
        if (!it.value().is_string()) return std::nullopt;
        auto bytes = Base64::decoded(it.value().get_ref<const std::string&>());
        if (!bytes) return std::nullopt;
        backup.originals.emplace(it.key(), std::move(*bytes));
    }
    return backup;
}

std::optional<JSON> Backup::value(std::string_view key) const {
    const auto found = originals.find(std::string(key));
    if (found == originals.end()) return std::nullopt;
    // The backed up bytes are a property list around the JSON text, so that wrapper comes off
    // before parsing.
    const auto data = BinaryPropertyList::topLevelData(found->second);
    if (!data) return std::nullopt;
    return JSONReading::parse(asStringView(*data));
}

void captureLegacyBackup(UserDefaults& defaults) {
    if (defaults.objectForKey(legacyBackupKey)) return;
    Backup backup;
    for (std::string_view key : legacyKeys) {
        if (const auto value = defaults.objectForKey(key)) {
            backup.originals.emplace(std::string(key), BinaryPropertyList::serialized(*value));
        }
    }
    // nlohmann keeps object members sorted, so equal backups give equal bytes.
    const std::string text = backup.toJSON().dump();
    // Written even when no legacy key held a value, so later calls return at the first check.
    defaults.set(bytesOf(text), legacyBackupKey);
}

} // namespace torvel::PanelOrganizationStore
