#pragma once

#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"
#include "TorvelCore/Organization/Document/OrganizationMigrationInput.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/JSON.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The store of the panel's organisation document in the user defaults, with the one-time backup
// of the legacy keys and the snapshot of the migration's input.
namespace torvel::PanelOrganizationStore {

inline constexpr std::string_view documentKey = "panelOrganizationV1";
inline constexpr std::string_view legacyBackupKey = "panelOrganizationLegacyBackupV1";
inline constexpr std::string_view migrationSnapshotKey = "panelOrganizationMigrationSnapshotV1";
// The keys under which older versions kept the organisation, one fact per key.
inline constexpr std::array<std::string_view, 5> legacyKeys{"panelGroupOrder", "pinnedWorkspaces",
                                                            "collapsedPanelGroups", "panelCardOrder",
                                                            "panelCardHomes"};

enum class StoreError { verificationFailed };

// The user's sentence for a store failure.
std::string sentence(StoreError error);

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

// The stored document, folded; nothing when it is missing, does not decode or is no version 1.
std::optional<OrganizationEnvelope> load(const UserDefaults& defaults);

// Folds and stores the document (only when its bytes differ from the stored ones), then checks
// that it reads back equal.
std::optional<StoreError> save(const OrganizationEnvelope& document, UserDefaults& defaults);

// Once: while nothing is stored under the backup key, backs up every legacy key that holds a value.
// The legacy keys themselves stay in place.
void captureLegacyBackup(UserDefaults& defaults);

// The organisation as the legacy keys had it, read from the backup (made first when missing).
OrganizationEnvelope legacy(UserDefaults& defaults);

// The stored document; else the migration of the stored snapshot, or of `input` with the backup's
// legacy values (stored as the snapshot first), or the empty document; folded, saved and returned.
std::variant<OrganizationEnvelope, StoreError> loadOrMigrate(UserDefaults& defaults,
                                                             const OrganizationMigrationInput& input);

// Whether a document or a migration snapshot is stored, readable or not.
bool hasMigration(const UserDefaults& defaults);

} // namespace torvel::PanelOrganizationStore
