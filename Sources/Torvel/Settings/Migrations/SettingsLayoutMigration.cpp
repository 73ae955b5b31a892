#include "Torvel/Settings/Migrations/SettingsLayoutMigration.h"

#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Session/SessionFilters.h"
#include "Torvel/HotKeys/ShortcutAction.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace torvel::SettingsLayoutMigration {

namespace {

constexpr std::string_view zovuvClassic = "zovuv-classic";
constexpr std::string_view zovuvStarlight = "zovuv-starlight";

constexpr std::array<std::string_view, 26> retiredKeys{
    "showModelTag",          "showTimeTag",
    "coworkCardFollowsAppearance", "coworkShowModelTag",
    "coworkShowTimeTag",     "coworkChimeFollowsSound",
    "coworkAskChime",        "dismissOnOutsideClick",
    "rotationInterval",      "conversationWellOnAskRows",
    "conversationWellHeight", "conversationWellDwell",
    "smartSuppress",         "reminderIncludeNeedsYou",
    "quietWhileScreenLocked", "soundPromptSubmit",
    "shortcutsEnabled",      "pluginSessionMode",
    "maxToolHistory",        "webhookEnabled",
    "webhookURL",            "webhookEventFilter",
    "showAccountTag",        "sessionCleanupCustomArmed",
    "excludedHookCwdSubstrings", "subDotsUnderCreature",
};

bool isZovuvVariant(std::string_view id) { return id == zovuvClassic || id == zovuvStarlight; }

bool isPresent(const UserDefaults& defaults, std::string_view key) { return defaults.objectForKey(key).has_value(); }

// The species of the collection, else of the celestial one.
const std::vector<SpeciesSpec>* speciesOfCollection(std::string_view collectionID) {
    if (collectionID == CreatureCast::menagerie().id) return &CreatureCast::menagerie().species;
    const auto& collections = CreatureCast::builtInCollections();
    for (std::string_view id : {collectionID, std::string_view("celestial")}) {
        const auto found = std::find_if(collections.begin(), collections.end(),
                                        [&](const auto& collection) { return collection.id == id; });
        if (found != collections.end()) return &found->species;
    }
    return nullptr;
}

void migrateMascots(UserDefaults& defaults) {
    const std::string collection = defaults.stringForKey("creatureCollection").value_or("");
    if (isZovuvVariant(collection)) {
        // The Rivad skins were once chosen as collections; today they are single-mode species.
        defaults.set(collection, "creatureActivePoolCompat");
        defaults.set("single", "creatureAssignmentMode");
        defaults.set(collection, "creatureSingleSpecies");
        defaults.set("celestial", "creatureCollection");
    } else if (isPresent(defaults, "creatureSingleSpecies")) {
        const std::string single = defaults.stringForKey("creatureSingleSpecies").value_or("");
        const std::string collectionID = defaults.stringForKey("creatureCollection").value_or("celestial");
        const auto* species = speciesOfCollection(collectionID);
        const bool known = species && std::any_of(species->begin(), species->end(),
                                                  [&](const SpeciesSpec& each) { return each.id == single; });
        if (!single.empty() && !isZovuvVariant(single) && !known) defaults.set("", "creatureSingleSpecies");
    }
    if (isPresent(defaults, "creatureRotationZovuv")) {
        const auto rotation = defaults.stringForKey("creatureRotationZovuv");
        if (!rotation || !(rotation->empty() || isZovuvVariant(*rotation))) defaults.removeObject("creatureRotationZovuv");
    }
}

void migrateMascotSpeed(UserDefaults& defaults) {
    if (!isPresent(defaults, "mascotSpeed")) return;
    const std::int64_t speed = defaults.integerForKey("mascotSpeed");
    if (speed != 0 && speed != 100) defaults.set(100, "mascotSpeed");
}

// Only a stored off turns the hot keys off; a value of another kind counts as absent.
bool storedSwitchIsOff(const UserDefaults& defaults, std::string_view key) {
    const auto value = defaults.objectForKey(key);
    if (!value) return false;
    if (const auto* boolean = value->as<bool>()) return !*boolean;
    if (const auto* integer = value->as<std::int64_t>()) return *integer == 0;
    if (const auto* number = value->as<double>()) return *number == 0;
    return false;
}

void migrateShortcutMasterSwitch(UserDefaults& defaults) {
    if (!storedSwitchIsOff(defaults, "shortcutsEnabled")) return;
    for (ShortcutAction action : ShortcutActions::allCases) defaults.set(false, ShortcutActions::enabledKey(action));
}

// The former single list of excluded hook folders feeds both the hidden-folder list and the list
// of folders whose requests are never approved automatically.
void migrateExcludedFolders(UserDefaults& defaults) {
    const auto legacy = defaults.stringForKey("excludedHookCwdSubstrings");
    if (!legacy) return;
    const std::vector<std::string> oldPatterns = SessionFilters::patterns(*legacy);
    if (oldPatterns.empty()) return;
    for (std::string_view key : {std::string_view("hiddenSessionCwdPatterns"), std::string_view("hiddenFoldersNoAutoApprove")}) {
        std::vector<std::string> merged = SessionFilters::patterns(defaults.stringForKey(key).value_or(""));
        merged.insert(merged.end(), oldPatterns.begin(), oldPatterns.end());
        std::unordered_set<std::string> seen;
        std::erase_if(merged, [&](const std::string& pattern) { return !seen.insert(pattern).second; });
        defaults.set(SessionFilters::csv(merged), key);
    }
}

} // namespace

void runIfNeeded(UserDefaults& defaults) {
    defaults.removeObject("soundCustomPath_8bit_submit");
    if (defaults.boolForKey(markerKey)) return;
    migrateMascots(defaults);
    migrateMascotSpeed(defaults);
    migrateShortcutMasterSwitch(defaults);
    migrateExcludedFolders(defaults);
    for (std::string_view key : retiredKeys) defaults.removeObject(key);
    defaults.set(true, markerKey);
}

} // namespace torvel::SettingsLayoutMigration
