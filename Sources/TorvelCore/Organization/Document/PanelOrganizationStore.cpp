/*
 * Keeps the organisation document in the user defaults and brings it there from the legacy keys.
 * `loadOrMigrate` returns a readable document at once; otherwise it backs up the legacy values,
 * fixes the migration's input in a snapshot, migrates and saves. The backup must come before the
 * snapshot, which takes its legacy fields from it, and the snapshot before the document. Both the
 * snapshot and the document are read back after writing, and a mismatch is reported as an error.
 */
#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"

#include "TorvelCore/Organization/Document/OrganizationJSON.h"
#include "TorvelCore/Organization/Document/PanelOrganizationMigration.h"
#include "TorvelCore/Settings/BinaryPropertyList.h"
#include "TorvelCore/Support/Base64.h"

#include <algorithm>

namespace torvel::PanelOrganizationStore {

namespace {

// A missing backup, one that is not JSON and one of the wrong shape all give nothing.
std::optional<Backup> storedBackup(const UserDefaults& defaults) {
    const auto bytes = defaults.dataForKey(legacyBackupKey);
    if (!bytes) return std::nullopt;
    const auto json = JSONReading::parse(asStringView(*bytes));
    if (!json) return std::nullopt;
    return Backup::fromJSON(*json);
}

// An absent key and a value of the wrong shape both give nothing, so callers can default one field
// without losing the others.
template <typename Reader>
auto backedUp(const Backup& backup, std::string_view key, Reader reader) -> decltype(reader(JSON())) {
    const auto json = backup.value(key);
    if (!json) return std::nullopt;
    return reader(*json);
}

} // namespace

std::string sentence(StoreError error) {
    switch (error) {
    case StoreError::verificationFailed: return "The panel arrangement could not be saved.";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new error lacks a case.
    return "The panel arrangement could not be saved.";
}

JSON Backup::toJSON() const {
    JSON encodedOriginals = JSON::object();
    // Property list bytes need not be valid UTF-8, which a JSON string requires, hence Base64.
    for (const auto& [key, bytes] : originals) encodedOriginals[key] = Base64::encoded(bytes);
    return JSON{{"originals", std::move(encodedOriginals)}};
}

std::optional<Backup> Backup::fromJSON(const JSON& json) {
    const JSON* encodedOriginals = json.is_object() ? JSONReading::member(json, "originals") : nullptr;
    if (!encodedOriginals || !encodedOriginals->is_object()) return std::nullopt;
    Backup backup;
    // One bad entry refuses the whole backup, so a partial one is never returned.
    for (auto it = encodedOriginals->begin(); it != encodedOriginals->end(); ++it) {
        if (!it.value().is_string()) return std::nullopt;
        auto bytes = Base64::decoded(it.value().get_ref<const std::string&>());
        if (!bytes) return std::nullopt;
        backup.originals.emplace(it.key(), std::move(*bytes));
    }
    return backup;
}

// Two layers come off here: the property list gives the byte string, and the byte string gives the
// JSON.
std::optional<JSON> Backup::value(std::string_view key) const {
    const auto found = originals.find(std::string(key));
    if (found == originals.end()) return std::nullopt;
    const auto data = BinaryPropertyList::topLevelData(found->second);
    if (!data) return std::nullopt;
    return JSONReading::parse(asStringView(*data));
}

std::optional<OrganizationEnvelope> load(const UserDefaults& defaults) {
    const auto bytes = defaults.dataForKey(documentKey);
    if (!bytes) return std::nullopt;
    const auto document = OrganizationEnvelope::decoded(asStringView(*bytes));
    if (!document || document->version != 1) return std::nullopt;
    return document->foldingToolVariants();
}

std::optional<StoreError> save(const OrganizationEnvelope& document, UserDefaults& defaults) {
    const OrganizationEnvelope folded = document.foldingToolVariants();
    const Bytes encoded = bytesOf(folded.encoded());
    if (defaults.dataForKey(documentKey) != encoded) defaults.set(encoded, documentKey);
    // `load` folds what it reads, so the comparison is with the folded document; against
    // `document` it would fail whenever folding changes something. A load that gives nothing also
    // counts as a mismatch.
    if (load(defaults) != folded) return StoreError::verificationFailed;
    return std::nullopt;
}

void captureLegacyBackup(UserDefaults& defaults) {
    // Only presence is tested, so a backup that cannot be read is kept too. A second capture could
    // replace the original values with later ones.
    if (defaults.objectForKey(legacyBackupKey)) return;
    Backup backup;
    for (std::string_view key : legacyKeys) {
        if (const auto value = defaults.objectForKey(key)) {
            backup.originals.emplace(std::string(key), BinaryPropertyList::serialized(*value));
        }
    }
    defaults.set(bytesOf(OrganizationJSON::text(backup.toJSON())), legacyBackupKey);
}

// Each field falls back to empty alone: an unreadable card order still leaves the group order in
// place. Nothing is migrated, so labels and card keys stay in their old form.
OrganizationEnvelope legacy(UserDefaults& defaults) {
    captureLegacyBackup(defaults);
    OrganizationEnvelope document;
    const auto backup = storedBackup(defaults);
    if (!backup) return document;
    document.groups = backedUp(*backup, "panelGroupOrder", OrganizationJSON::stringList).value_or(std::vector<std::string>{});
    document.pinnedGroups =
        backedUp(*backup, "pinnedWorkspaces", OrganizationJSON::stringList).value_or(std::vector<std::string>{});
    document.foldedGroups =
        backedUp(*backup, "collapsedPanelGroups", OrganizationJSON::stringSet).value_or(std::set<std::string>{});
    document.cardOrder = backedUp(*backup, "panelCardOrder", OrganizationJSON::stringListMap)
                             .value_or(std::map<std::string, std::vector<std::string>>{});
    document.homes =
        backedUp(*backup, "panelCardHomes", OrganizationJSON::stringMap).value_or(std::map<std::string, std::string>{});
    return document;
}

std::variant<OrganizationEnvelope, StoreError> loadOrMigrate(UserDefaults& defaults,
                                                             const OrganizationMigrationInput& input) {
    if (auto stored = load(defaults)) return std::move(*stored);
    captureLegacyBackup(defaults);

    std::optional<OrganizationMigrationInput> migrationInput;
    // The test is for presence, not readability. A snapshot that cannot be read leaves
    // `migrationInput` empty, and the live `input` does not take its place.
    if (defaults.objectForKey(migrationSnapshotKey)) {
        // A stored snapshot wins over the live state, so an interrupted migration repeats itself.
        if (const auto bytes = defaults.dataForKey(migrationSnapshotKey)) {
            if (const auto json = JSONReading::parse(asStringView(*bytes))) {
                migrationInput = OrganizationMigrationInput::fromJSON(*json);
            }
        }
    } else if (const auto backup = storedBackup(defaults)) {
        // The five legacy fields are overwritten from the backup, whatever the caller put there.
        // The other six, which describe the present cards and groups, come from `input`.
        OrganizationMigrationInput snapshot = input;
        snapshot.oldGroupOrder =
            backedUp(*backup, "panelGroupOrder", OrganizationJSON::stringList).value_or(std::vector<std::string>{});
        snapshot.oldPinnedGroups =
            backedUp(*backup, "pinnedWorkspaces", OrganizationJSON::stringList).value_or(std::vector<std::string>{});
        snapshot.oldFoldedGroups =
            backedUp(*backup, "collapsedPanelGroups", OrganizationJSON::stringSet).value_or(std::set<std::string>{});
        snapshot.oldCards = backedUp(*backup, "panelCardOrder", OrganizationJSON::stringListMap)
                                .value_or(std::map<std::string, std::vector<std::string>>{});
        snapshot.oldHomes = backedUp(*backup, "panelCardHomes", OrganizationJSON::stringMap)
                                .value_or(std::map<std::string, std::string>{});
        const Bytes written = bytesOf(OrganizationJSON::text(snapshot.toJSON()));
        defaults.set(written, migrationSnapshotKey);
        // Returning here leaves the document unwritten, so the next call tries the migration
        // again.
        if (defaults.dataForKey(migrationSnapshotKey) != written) return StoreError::verificationFailed;
        migrationInput = std::move(snapshot);
    }

    const OrganizationEnvelope migrated =
        migrationInput ? PanelOrganizationMigration::migrate(*migrationInput) : OrganizationEnvelope{};
    OrganizationEnvelope folded = migrated.foldingToolVariants();
    if (const auto error = save(folded, defaults)) return *error;
    return folded;
}

// The legacy backup does not count, since `legacy` makes one without migrating anything.
bool hasMigration(const UserDefaults& defaults) {
    return defaults.objectForKey(documentKey).has_value() || defaults.objectForKey(migrationSnapshotKey).has_value();
}

} // namespace torvel::PanelOrganizationStore
