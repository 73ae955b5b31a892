#include "TorvelCore/Installer/ConfigInstaller+ClaudeHooks.h"

#include "TorvelCore/Installer/ConfigInstaller+CreatedPaths.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Installer/HookId.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Installer/JSONMinimalEditor.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::ConfigInstaller {

namespace {

bool isArrayOfObjects(const OrderedJSON& value) {
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const OrderedJSON& e) { return e.is_object(); });
}

bool stringIsOurs(const OrderedJSON& element, const char* key) {
    const auto it = element.find(key);
    return it != element.end() && it->is_string() && HookId::isOurs(it->get_ref<const std::string&>());
}

std::vector<long long> versionNumbers(std::string_view version) {
    std::vector<long long> numbers;
    for (const std::string& piece : Text::split(version, '.', true)) {
        if (piece.empty() || !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        if (piece.size() > 18) continue;
        numbers.push_back(std::stoll(piece));
    }
    return numbers;
}

bool holdsCanonicalCommand(const OrderedJSON& array) {
    if (!array.is_array()) return false;
    for (const OrderedJSON& element : array) {
        if (!element.is_object()) continue;
        const auto hooks = element.find("hooks");
        if (hooks == element.end() || !hooks->is_array()) continue;
        for (const OrderedJSON& hook : *hooks) {
            if (!hook.is_object()) continue;
            const auto command = hook.find("command");
            if (command != hook.end() && command->is_string() && *command == claudeHookCommand) return true;
        }
    }
    return false;
}

} // namespace

bool containsOurHook(const OrderedJSON& element) {
    if (!element.is_object()) return false;
    const auto hooks = element.find("hooks");
    if (hooks != element.end() && isArrayOfObjects(*hooks)) {
        return std::any_of(hooks->begin(), hooks->end(), [](const OrderedJSON& hook) { return stringIsOurs(hook, "command"); });
    }
    return stringIsOurs(element, "command") || stringIsOurs(element, "bash");
}

bool hasStaleAsyncKey(const OrderedJSON& hooks) {
    if (!hooks.is_object()) return false;
    for (const auto& [event, array] : hooks.items()) {
        if (!isArrayOfObjects(array)) continue;
        for (const OrderedJSON& element : array) {
            if (!containsOurHook(element)) continue;
            const auto inner = element.find("hooks");
            if (inner == element.end() || !isArrayOfObjects(*inner)) continue;
            for (const OrderedJSON& hook : *inner) {
                if (hook.contains("async")) return true;
            }
        }
    }
    return false;
}

OrderedJSON removeManagedHookEntries(const OrderedJSON& hooks) {
    OrderedJSON cleaned = OrderedJSON::object();
    for (const auto& [event, value] : hooks.items()) {
        if (!isArrayOfObjects(value)) {
            cleaned[event] = value;
            continue;
        }
        OrderedJSON kept = OrderedJSON::array();
        for (const OrderedJSON& element : value) {
            if (!containsOurHook(element)) kept.push_back(element);
        }
        if (!kept.empty()) cleaned[event] = std::move(kept);
    }
    return cleaned;
}

bool versionAtLeast(std::string_view installed, std::string_view required) {
    const std::vector<long long> have = versionNumbers(installed);
    const std::vector<long long> need = versionNumbers(required);
    for (std::size_t index = 0; index < std::max(have.size(), need.size()); ++index) {
        const long long a = index < have.size() ? have[index] : 0;
        const long long b = index < need.size() ? need[index] : 0;
        if (a != b) return a > b;
    }
    return true;
}

std::vector<CLIConfig::Event> compatibleEvents(const CLIConfig& cli, const std::optional<std::string>& installedVersion) {
    std::vector<CLIConfig::Event> kept;
    for (const CLIConfig::Event& event : cli.events) {
        const auto required = cli.versionedEvents.find(event.name);
        if (required == cli.versionedEvents.end() || (installedVersion && versionAtLeast(*installedVersion, required->second))) {
            kept.push_back(event);
        }
    }
    return kept;
}

std::vector<CLIConfig::Event> eventsToWrite(const CLIConfig& cli, const InstallerHost& host) {
    if (cli.versionedEvents.empty() || cli.source != "claude") return cli.events;
    return compatibleEvents(cli, host.claudeVersion ? host.claudeVersion() : std::nullopt);
}

OrderedJSON claudeMatcherGroup(const CLIConfig::Event& event) {
    OrderedJSON hook = OrderedJSON::object();
    hook["type"] = "command";
    hook["command"] = claudeHookCommand;
    hook["timeout"] = event.timeout;
    OrderedJSON group = OrderedJSON::object();
    group["matcher"] = "";
    group["hooks"] = OrderedJSON::array({hook});
    return group;
}

bool installClaudeHooks(const CLIConfig& cli, const InstallerHost& host,
                        const std::optional<std::vector<CLIConfig::Event>>& events) {
    const std::string path = cli.fullPath(host.homeDir);
    createDirectoriesRecorded(InstallerFiles::folderOf(path), host);
    const InstallerFiles::TextRead read = InstallerFiles::readExisting(path);
    if (!read.text) return false;
    const std::string& text = *read.text;
    OrderedJSON document = OrderedJSON::object();
    if (!text.empty()) {
        std::optional<OrderedJSON> parsed = parseJSONText(text);
        if (!parsed) return false;
        document = std::move(*parsed);
    }
    const OrderedJSON* existing = objectMember(document, cli.configKey);
    OrderedJSON table = existing ? *existing : OrderedJSON::object();
    const std::vector<CLIConfig::Event> list = events ? *events : eventsToWrite(cli, host);

    const bool current = (!table.empty() || list.empty()) &&
                         std::all_of(list.begin(), list.end(), [&](const CLIConfig::Event& event) {
                             const auto it = table.find(event.name);
                             return it != table.end() && holdsCanonicalCommand(*it);
                         }) &&
                         !hasStaleAsyncKey(table);
    if (current) return true;

    // A value of a shape we do not know is the user's: rather no hook than a lost setting.
    for (const CLIConfig::Event& event : list) {
        if (table.contains(event.name) && !isArrayOfObjects(table[event.name])) return false;
    }
    table = removeManagedHookEntries(table);
    for (const CLIConfig::Event& event : list) {
        OrderedJSON& array = table[event.name];
        if (!array.is_array()) array = OrderedJSON::array();
        array.push_back(claudeMatcherGroup(event));
    }
    const std::optional<std::string> edited =
        JSONMinimalEditor::setTopLevelValue(text.empty() ? std::string("{}\n") : text, cli.configKey, table);
    if (!edited || !InstallerFiles::writeText(path, *edited)) return false;
    if (!read.exists) recordCreatedFile(path, host);
    return true;
}

bool claudeHooksRemovable(const CLIConfig& cli, const InstallerHost& host) {
    const std::optional<OrderedJSON> document = parseJSONFile(cli.fullPath(host.homeDir));
    if (!document) return false;
    const OrderedJSON* table = objectMember(*document, cli.configKey);
    if (!table) return false;
    for (const auto& [event, array] : table->items()) {
        if (!isArrayOfObjects(array)) continue;
        for (const OrderedJSON& element : array) {
            if (containsOurHook(element)) return true;
        }
    }
    return false;
}

} // namespace torvel::ConfigInstaller
