#include "TorvelCore/Installer/Dialects/ConfigInstaller+ZCode.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeHooks.h"
#include "TorvelCore/Installer/ConfigInstaller+CommandLine.h"
#include "TorvelCore/Installer/ConfigInstaller+CreatedPaths.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Installer/JSONMinimalEditor.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::ConfigInstaller {

namespace {

bool isArrayOfObjects(const OrderedJSON& value) {
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const OrderedJSON& e) { return e.is_object(); });
}

// An event value that is not an array of objects is the user's own shape: we do not rewrite it.
bool hasForeignShape(const OrderedJSON& events) {
    for (const auto& [name, value] : events.items()) {
        if (!isArrayOfObjects(value)) return true;
    }
    return false;
}

std::vector<CLIConfig::Event> zcodeEvents(const InstallerHost& host) {
    for (const CLIConfig& cli : builtInCLIs(host)) {
        if (cli.format == HookFormat::zcode) return cli.events;
    }
    return {};
}

} // namespace

std::string zcodeInjectedCommand(const InstallerHost& host) { return bridgeHookCommand("zcode", bridgeCommand(host)); }

std::optional<std::string> mergeZcodeHooks(std::string_view text, const InstallerHost& host) {
    const std::string working = Text::isBlank(text) ? std::string("{}\n") : std::string(text);
    std::optional<OrderedJSON> root = parseJSONText(working);
    if (!root) return std::nullopt;
    const OrderedJSON* existingHooks = objectMember(*root, "hooks");
    if (root->contains("hooks") && !existingHooks) return std::nullopt;
    OrderedJSON hooks = existingHooks ? *existingHooks : OrderedJSON::object();
    if (hooks.contains("events") && !hooks["events"].is_object()) return std::nullopt;
    OrderedJSON events = hooks.contains("events") ? hooks["events"] : OrderedJSON::object();
    if (hasForeignShape(events)) return std::nullopt;
    events = removeManagedHookEntries(events);
    for (const CLIConfig::Event& event : zcodeEvents(host)) {
        if (std::find(zcodeAllowedEvents.begin(), zcodeAllowedEvents.end(), event.name) == zcodeAllowedEvents.end()) continue;
        OrderedJSON hook = OrderedJSON::object();
        hook["type"] = "command";
        hook["command"] = zcodeInjectedCommand(host);
        if (event.timeout > 60) hook["timeout"] = event.timeout;
        OrderedJSON entry = OrderedJSON::object();
        entry["hooks"] = OrderedJSON::array({hook});
        OrderedJSON& list = events[event.name];
        if (!list.is_array()) list = OrderedJSON::array();
        list.push_back(std::move(entry));
    }
    if (!hooks.contains("enabled")) hooks["enabled"] = true;
    hooks["events"] = std::move(events);
    return JSONMinimalEditor::setTopLevelValue(working, "hooks", hooks);
}

std::string removeManagedZcodeHooks(std::string_view text) {
    const std::optional<OrderedJSON> root = parseJSONText(text);
    const OrderedJSON* existingHooks = root ? objectMember(*root, "hooks") : nullptr;
    if (!existingHooks) return std::string(text);
    OrderedJSON hooks = *existingHooks;
    OrderedJSON events = hooks.contains("events") && hooks["events"].is_object() ? hooks["events"] : OrderedJSON::object();
    bool dropped = false;
    OrderedJSON kept = OrderedJSON::object();
    for (const auto& [name, value] : events.items()) {
        if (!isArrayOfObjects(value)) {
            kept[name] = value;
            continue;
        }
        OrderedJSON list = OrderedJSON::array();
        for (const OrderedJSON& entry : value) {
            if (containsOurHook(entry)) {
                dropped = true;
            } else {
                list.push_back(entry);
            }
        }
        if (!list.empty()) kept[name] = std::move(list);
    }
    if (!dropped) return std::string(text);
    hooks["events"] = kept;
    bool onlyOurKeys = true;
    for (const auto& [key, value] : hooks.items()) onlyOurKeys = onlyOurKeys && (key == "enabled" || key == "events");
    const std::optional<std::string> edited = kept.empty() && onlyOurKeys ? JSONMinimalEditor::deleteTopLevelKey(text, "hooks")
                                                                         : JSONMinimalEditor::setTopLevelValue(text, "hooks", hooks);
    return edited.value_or(std::string(text));
}

bool installZcodeHooks(const CLIConfig& cli, const InstallerHost& host) {
    const std::string path = cli.fullPath(host.homeDir);
    const std::string agentFolder = cli.source == "zcode" ? host.homeDir + "/.zcode" : InstallerFiles::folderOf(path);
    if (!InstallerFiles::exists(agentFolder)) return true;
    createDirectoriesRecorded(InstallerFiles::folderOf(path), host);
    const InstallerFiles::TextRead read = InstallerFiles::readExisting(path);
    if (!read.text) return false;
    const std::optional<std::string> merged = mergeZcodeHooks(*read.text, host);
    if (!merged || !InstallerFiles::writeText(path, *merged)) return false;
    if (!read.exists) recordCreatedFile(path, host);
    return true;
}

bool isZcodeHooksInstalled(const CLIConfig& cli, const InstallerHost& host) {
    const std::optional<std::string> text = InstallerFiles::readText(cli.fullPath(host.homeDir));
    return text && removeManagedZcodeHooks(*text) != *text;
}

void uninstallZcodeHooks(const CLIConfig& cli, const InstallerHost& host) {
    const std::string path = cli.fullPath(host.homeDir);
    const std::optional<std::string> text = InstallerFiles::readText(path);
    if (!text) return;
    const std::string cleaned = removeManagedZcodeHooks(*text);
    if (holdsOnlyWhatTheInstallerStarted(path, cleaned, "{}", host)) {
        (void)removeCreatedFile(path, host);
    } else if (cleaned != *text) {
        (void)InstallerFiles::writeText(path, cleaned);
    }
}

} // namespace torvel::ConfigInstaller
