/*
 * Gives typed access to the app's stored settings and supplies the values used for keys the user
 * never set. Getters and setters go through a few small helpers that fetch the store anew on each
 * call, so a change made elsewhere shows at the next read. The first use of the shared instance
 * registers the default table on that store. Launch at login is the exception: its state lives in
 * an autostart entry on disk, not in the store.
 */
#include "Torvel/Settings/SettingsManager.h"

#include "Torvel/Shell/LaunchAtLogin.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/XDGBaseDirectory.h"
#include "TorvelCore/Text/Text.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace torvel {

namespace {

using Value = UserDefaults::Value;

// In registration order. Bool, Int (whole minutes and hours) and Double are the stored kinds.
const std::vector<std::pair<std::string_view, Value>>& registeredDefaultsTable() {
    // Built on first use, so it does not depend on the initialisation order of other files. The
    // keys are views of string literals, which live as long as the program. A default's kind
    // should match the getter that reads it: 37.0 for customNotchHeight is a Double, 360 for
    // sessionTimeout an Int.
    static const std::vector<std::pair<std::string_view, Value>> table{
        {"codexCLIAnswersEnabled", false},
        {"displayChoice", "auto"},
        {"allowHorizontalDrag", false},
        {"avoidMenuBarIcons", true},
        {"panelHorizontalOffset", 0.0},
        {"hideInFullscreen", true},
        {"hideWhenNoSession", false},
        {"collapseOnMouseLeave", true},
        {"hoverOpenDelay", 0.2},
        {"hoverCollapseDelay", 0.2},
        {"autoCollapseAfterSessionJump", false},
        {"hapticOnHover", false},
        {"hapticIntensity", 1},
        {"sessionTimeout", 360},
        {"maxVisibleSessions", 5},
        {"contentFontSize", 11},
        {"aiMessageLines", 1},
        {"notchHeightMode", "matchNotch"},
        {"customNotchHeight", 37.0},
        {"soundEnabled", false},
        {"soundVolume", 50},
        {"soundSessionStart", true},
        {"soundTaskComplete", true},
        {"soundTaskError", true},
        {"soundApprovalNeeded", true},
        {"soundBoot", true},
        {"soundBootChoice", "sunrise"},
        {"soundRoundComplete", false},
        {"quietHoursEnabled", false},
        {"quietHoursStart", 1320},
        {"quietHoursEnd", 480},
        {"runShortcutOnNeedsYou", false},
        {"runShortcutIdentifier", ""},
        {"runShortcutName", ""},
        {"appIntentsShowsNames", false},
        {"showDeveloperDetails", false},
        {"showUsageStats", true},
        {"usageBridgeEnabled", false},
        {"showSessionEnvironment", false},
        {"usageShowsUsed", false},
        {"usageRefreshIdle", true},
        {"mascotSpeed", 100},
        {"creatureCollection", "celestial"},
        {"creatureSingleSpecies", ""},
        {"creatureIdleSpecies", ""},
        {"islandMascotMode", "atRest"},
        {"creatureRotationZovuv", ""},
        {"panelChipPending", true},
        {"panelChipDone", true},
        {"panelChipParked", true},
        {"panelTabSelection", ""},
        {"panelTabClickCombines", false},
        {"tabResidueVisible", false},
        {"archiveRetentionHours", 168},
        {"autoArchiveAfterHours", 48},
        {"showToolStatus", true},
        {"betaUpdates", false},
        {"showSubagentsBox", true},
        {"stageNiche", true},
        {"conversationWellEnabled", true},
        {"conversationWellHover", false},
        {"collapsedWidthScale", 100},
        {"autoApproveTools", ""},
        {"claude_config_dir", ""},
        {"hiddenSessionCwdPatterns", ""},
        {"showHeadlessRuns", false},
        {"returnWindowHours", 168},
        {"reminderDelayMinutes", 0},
        {"reminderIncludeCompleted", false},
        {"quietWhileFocus", false},
        {"quietWhileScreenShared", false},
        {"autoOpenOnQuestion", true},
    };
    return table;
}

// The returned pointer is held until the end of the calling expression, so the store outlives the
// read or write made through it.
std::shared_ptr<UserDefaults> store() { return SettingsStore::defaults(); }

bool boolValue(std::string_view key) { return store()->boolForKey(key); }
std::int64_t integerValue(std::string_view key) { return store()->integerForKey(key); }
double doubleValue(std::string_view key) { return store()->doubleForKey(key); }
// The fallback applies only when the store returns no text; a stored empty string comes back as it
// is.
std::string stringValue(std::string_view key, std::string_view fallback) {
    return store()->stringForKey(key).value_or(std::string(fallback));
}
// The argument's type picks the stored kind, so a setter has to pass the type its getter reads,
// such as std::int64_t for integerValue.
void write(Value value, std::string_view key) { store()->set(std::move(value), key); }

// Worked out on each call and shared by the getter and the setter, so both address the same entry.
std::string autostartEntryPath() { return LaunchAtLogin::entryPath(XDGBaseDirectory::configHome()); }

} // namespace

// Registration is a side effect of the first call to shared. Doing that before the start-up
// migrations would make registered keys look stored to them.
SettingsManager::SettingsManager() { registerDefaults(*store()); }

SettingsManager& SettingsManager::shared() {
    // Allocated once and never deleted, so the reference stays valid even while other static
    // objects are destroyed at exit. The language makes this first initialisation thread-safe.
    static SettingsManager* instance = new SettingsManager();
    return *instance;
}

// Takes the store as an argument and needs no instance, so the same table can be registered on
// another UserDefaults object.
void SettingsManager::registerDefaults(UserDefaults& defaults) {
    const auto& table = registeredDefaultsTable();
    defaults.registerDefaults(UserDefaults::Dictionary(table.begin(), table.end()));
}

// Asks the entry on disk each time, so an entry changed outside the app is reported correctly.
bool SettingsManager::launchAtLogin() const { return LaunchAtLogin::isEnabled(autostartEntryPath()); }

void SettingsManager::setLaunchAtLogin(bool enabled) {
    // Failures leave no trace: the next read reports the entry as it really is.
    const std::string path = autostartEntryPath();
    // Removal needs only the entry's path; the executable's path is looked up just for writing.
    if (!enabled) {
        LaunchAtLogin::disable(path);
    } else if (const auto executable = LaunchAtLogin::runningExecutablePath()) {
        // Reached only when the running executable's path is known; otherwise nothing is written
        // and the entry stays as it was.
        LaunchAtLogin::enable(path, *executable);
    }
}

std::string SettingsManager::displayChoice() const { return stringValue("displayChoice", "auto"); }
void SettingsManager::setDisplayChoice(const std::string& choice) { write(choice, "displayChoice"); }

bool SettingsManager::allowHorizontalDrag() const { return boolValue("allowHorizontalDrag"); }
void SettingsManager::setAllowHorizontalDrag(bool allow) { write(allow, "allowHorizontalDrag"); }
bool SettingsManager::avoidMenuBarIcons() const { return boolValue("avoidMenuBarIcons"); }
void SettingsManager::setAvoidMenuBarIcons(bool avoid) { write(avoid, "avoidMenuBarIcons"); }
double SettingsManager::panelHorizontalOffset() const { return doubleValue("panelHorizontalOffset"); }
void SettingsManager::setPanelHorizontalOffset(double offset) { write(offset, "panelHorizontalOffset"); }
bool SettingsManager::hideInFullscreen() const { return boolValue("hideInFullscreen"); }
void SettingsManager::setHideInFullscreen(bool hide) { write(hide, "hideInFullscreen"); }
bool SettingsManager::hideWhenNoSession() const { return boolValue("hideWhenNoSession"); }
void SettingsManager::setHideWhenNoSession(bool hide) { write(hide, "hideWhenNoSession"); }
bool SettingsManager::collapseOnMouseLeave() const { return boolValue("collapseOnMouseLeave"); }
void SettingsManager::setCollapseOnMouseLeave(bool collapse) { write(collapse, "collapseOnMouseLeave"); }
// In whole minutes: the registered 360 is six hours. The setter stores the number unchecked, so
// any range limit is up to the caller.
std::int64_t SettingsManager::sessionTimeout() const { return integerValue("sessionTimeout"); }
void SettingsManager::setSessionTimeout(std::int64_t minutes) { write(minutes, "sessionTimeout"); }
// In whole hours: the registered 168 is seven days.
std::int64_t SettingsManager::archiveRetentionHours() const { return integerValue("archiveRetentionHours"); }
void SettingsManager::setArchiveRetentionHours(std::int64_t hours) { write(hours, "archiveRetentionHours"); }
// In whole hours: the registered 48 is two days.
std::int64_t SettingsManager::autoArchiveAfterHours() const { return integerValue("autoArchiveAfterHours"); }
void SettingsManager::setAutoArchiveAfterHours(std::int64_t hours) { write(hours, "autoArchiveAfterHours"); }
bool SettingsManager::panelChipParked() const { return boolValue("panelChipParked"); }
void SettingsManager::setPanelChipParked(bool shown) { write(shown, "panelChipParked"); }
std::int64_t SettingsManager::contentFontSize() const { return integerValue("contentFontSize"); }
void SettingsManager::setContentFontSize(std::int64_t points) { write(points, "contentFontSize"); }

NotchHeightMode SettingsManager::notchHeightMode() const {
    // There are two fallbacks: the text covers a missing value, and value_or covers a stored text
    // that fromRaw does not recognise.
    return NotchHeightModes::fromRaw(stringValue("notchHeightMode", "matchNotch")).value_or(NotchHeightMode::matchNotch);
}

void SettingsManager::setNotchHeightMode(NotchHeightMode mode) {
    // Stores the mode's raw text, the form that fromRaw reads back, so renaming a raw value would
    // send existing settings to the fallback.
    write(NotchHeightModes::rawValue(mode), "notchHeightMode");
}

double SettingsManager::customNotchHeight() const { return doubleValue("customNotchHeight"); }
void SettingsManager::setCustomNotchHeight(double points) { write(points, "customNotchHeight"); }

std::set<std::string> SettingsManager::autoApproveTools() {
    // The text "Bash, Read,,Bash" gives two names, "Bash" and " Read" with its leading blank: the
    // empty piece is skipped and the set drops the repeat. The empty fallback makes the result an
    // empty set when nothing is stored or registered yet.
    const std::vector<std::string> pieces = Text::split(stringValue("autoApproveTools", ""), ',', true);
    return {pieces.begin(), pieces.end()};
}

void SettingsManager::setAutoApproveTools(const std::set<std::string>& tools) {
    // The set supplies the ascending order. A name must not contain a comma, or the next read
    // would split it in two; an empty set stores an empty text.
    write(Text::join({tools.begin(), tools.end()}, ","), "autoApproveTools");
}

// This key has no entry in the default table, so the fallback here is what gives an empty text
// when it is unset.
std::string SettingsManager::hiddenFoldersNoAutoApprove() const { return stringValue("hiddenFoldersNoAutoApprove", ""); }

std::string SettingsManager::claudeConfigDir() const { return stringValue("claude_config_dir", ""); }
void SettingsManager::setClaudeConfigDir(const std::string& folder) { write(folder, "claude_config_dir"); }

} // namespace torvel
