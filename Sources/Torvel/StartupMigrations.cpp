#include "StartupMigrations.h"

#include "ClaudeAppMascotMigration.h"
#include "ClaudeAppSwitchMigration.h"
#include "CodexAppSectionMigration.h"
#include "DefaultsMigration.h"
#include "PanelOrganizationStore.h"
#include "SettingsLayoutMigration.h"
#include "TabsMigration.h"
#include "TerminalSectionMigration.h"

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
