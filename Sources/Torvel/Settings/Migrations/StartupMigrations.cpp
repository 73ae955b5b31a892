#include "Torvel/Settings/Migrations/StartupMigrations.h"

#include "Torvel/Settings/Migrations/ClaudeAppMascotMigration.h"
#include "Torvel/Settings/Migrations/ClaudeAppSwitchMigration.h"
#include "Torvel/Settings/Migrations/CodexAppSectionMigration.h"
#include "Torvel/Settings/Migrations/DefaultsMigration.h"
#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"
#include "Torvel/Settings/Migrations/SettingsLayoutMigration.h"
#include "Torvel/Settings/Migrations/TabsMigration.h"
#include "Torvel/Settings/Migrations/TerminalSectionMigration.h"

namespace torvel {

namespace {

// The previous bundle identifier, whose defaults domain is carried over once.
constexpr std::string_view oldDomainName = "es.mirelund.torvel";

} // namespace

void runStartupMigrations(const std::function<std::shared_ptr<UserDefaults>()>& defaults) {
    DefaultsMigration::migrateIfNeeded(*defaults(), oldDomainName);
    // The backup must see the legacy organisation keys before any migration below rewrites them.
    PanelOrganizationStore::captureLegacyBackup(*defaults());
    CodexAppSectionMigration::migrateIfNeeded(*defaults());
    TerminalSectionMigration::migrateIfNeeded(*defaults());
    TabsMigration::runIfNeeded(*defaults());
    SettingsLayoutMigration::runIfNeeded(*defaults());
    ClaudeAppSwitchMigration::runIfNeeded(*defaults());
    ClaudeAppMascotMigration::runIfNeeded(*defaults());
}

} // namespace torvel
