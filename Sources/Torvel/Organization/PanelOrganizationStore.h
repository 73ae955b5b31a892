#pragma once

#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The store of the panel's organisation in the user defaults.
namespace torvel::PanelOrganizationStore {

inline constexpr std::string_view legacyBackupKey = "panelOrganizationLegacyBackupV1";
// The keys under which older versions kept the organisation, one fact per key.
inline constexpr std::array<std::string_view, 5> legacyKeys{"panelGroupOrder", "pinnedWorkspaces",
                                                            "collapsedPanelGroups", "panelCardOrder",
                                                            "panelCardHomes"};

// The legacy keys' values as they were before any migration rewrote them: per key name, the
// binary property list of the stored value (in practice a byte string holding the legacy JSON).
struct Backup {
    std::map<std::string, Bytes> originals;

    // {"originals": {key: Base64 text}}; written with sorted keys, so equal backups give equal bytes.
    JSON toJSON() const;
    // Nothing unless "originals" is an object of valid Base64 texts.
    static std::optional<Backup> fromJSON(const JSON& json);

    // The JSON held by the byte string backed up under `key`; nothing when the key was not backed
    // up, or its value was no byte string or holds no JSON. Callers check the JSON's shape.
    std::optional<JSON> value(std::string_view key) const;

    bool operator==(const Backup&) const = default;
};

// Once: while nothing is stored under the backup key, backs up every legacy key that holds a value.
// The legacy keys themselves stay in place.
void captureLegacyBackup(UserDefaults& defaults);

} // namespace torvel::PanelOrganizationStore
