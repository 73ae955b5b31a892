#include "TorvelCore/Installer/ConfigInstaller+Plugins.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+CreatedPaths.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Installer/HookId.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Installer/JSONMinimalEditor.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <array>

namespace torvel::ConfigInstaller {

namespace {

constexpr std::array<std::string_view, 3> openclawPluginFiles{"index.ts", "openclaw.plugin.json", "package.json"};
constexpr std::string_view openclawEntryKey = "torvel";

std::optional<std::string> pluginSource(const InstallerHost& host, std::string_view name) {
    if (!host.pluginSource) return std::nullopt;
    return host.pluginSource(name);
}

bool isOurReference(const OrderedJSON& element, std::string_view segment) {
    return element.is_string() && Text::contains(Text::lowercased(element.get<std::string>()), Text::lowercased(segment));
}

// The "plugin" array of an OpenCode configuration; none when the text is not an object or its
// "plugin" is something other than an array. An absent key gives an empty array.
std::optional<OrderedJSON> pluginArray(std::string_view text) {
    const std::optional<OrderedJSON> document = parseJSONText(text);
    if (!document) return std::nullopt;
    const auto found = document->find("plugin");
    if (found == document->end()) return OrderedJSON::array();
    if (!found->is_array()) return std::nullopt;
    return *found;
}

OrderedJSON withoutOurReferences(const OrderedJSON& plugins, std::string_view segment) {
    OrderedJSON kept = OrderedJSON::array();
    for (const OrderedJSON& element : plugins) {
        if (!isOurReference(element, segment)) kept.push_back(element);
    }
    return kept;
}

std::string opencodeConfigFile(const std::string& name, const InstallerHost& host) { return opencodeDir(host) + "/" + name; }


void replaceBackingUp(const std::string& path, std::string_view original, std::string_view text) {
    if (text == original) return;
    if (!original.empty()) backupOpencodeConfig(path, original, std::time(nullptr));
    (void)InstallerFiles::writeText(path, text);
}

bool fileContainsAll(const std::string& path, std::initializer_list<std::string_view> needles) {
    const std::optional<std::string> text = InstallerFiles::readText(path);
    if (!text) return false;
    for (std::string_view needle : needles) {
        if (!Text::contains(*text, needle)) return false;
    }
    return true;
}

// The object under `key`, created when absent; none when the key holds something else.
OrderedJSON* childObject(OrderedJSON& parent, std::string_view key) {
    OrderedJSON& child = parent[std::string(key)];
    if (child.is_null()) child = OrderedJSON::object();
    return child.is_object() ? &child : nullptr;
}

std::optional<OrderedJSON> parseStrictObject(std::string_view text) {
    if (!Text::isValidUTF8(text)) return std::nullopt;
    OrderedJSON document = OrderedJSON::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    return document;
}

} // namespace

std::string opencodePluginPath(const InstallerHost& host) { return opencodeDir(host) + "/plugins/torvel.js"; }
std::string opencodeConfigPath(const InstallerHost& host) {
    const std::string jsonc = opencodeConfigFile("opencode.jsonc", host);
    return InstallerFiles::exists(jsonc) ? jsonc : opencodeConfigFile("opencode.json", host);
}
std::string openclawPluginDir(const InstallerHost& host) { return openclawDir(host) + "/torvel-plugin"; }
std::string openclawConfigPath(const InstallerHost& host) { return openclawDir(host) + "/openclaw.json"; }

std::optional<std::string> mergeOpencodePluginRef(const std::optional<std::string>& originalContents,
                                                  std::string_view pluginRef, std::string_view ourPluginPathSegment) {
    if (!originalContents || Text::isBlank(*originalContents)) {
        OrderedJSON document = OrderedJSON::object();
        document["plugin"] = OrderedJSON::array({std::string(pluginRef)});
        return document.dump(2) + "\n";
    }
    const std::optional<OrderedJSON> plugins = pluginArray(*originalContents);
    if (!plugins) return std::nullopt;
    OrderedJSON merged = withoutOurReferences(*plugins, ourPluginPathSegment);
    merged.push_back(std::string(pluginRef));
    if (merged == *plugins) return *originalContents;
    return JSONMinimalEditor::setTopLevelValue(*originalContents, "plugin", merged);
}

std::optional<std::string> removeOpencodePluginRef(const std::optional<std::string>& originalContents,
                                                   std::string_view ourPluginPathSegment) {
    if (!originalContents) return std::nullopt;
    const std::optional<OrderedJSON> plugins = pluginArray(*originalContents);
    if (!plugins) return std::nullopt;
    const OrderedJSON kept = withoutOurReferences(*plugins, ourPluginPathSegment);
    if (kept.size() == plugins->size()) return std::nullopt;
    if (kept.empty()) return JSONMinimalEditor::deleteTopLevelKey(*originalContents, "plugin");
    return JSONMinimalEditor::setTopLevelValue(*originalContents, "plugin", kept);
}

void backupOpencodeConfig(const std::string& path, std::string_view original, std::time_t now) {
    const std::string prefix = PathString::lastPathComponent(path) + ".torvel.bak.";
    for (const std::string& name : InstallerFiles::listNames(InstallerFiles::folderOf(path))) {
        if (name.starts_with(prefix)) return;
    }
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
    (void)InstallerFiles::writeOwnFile(path + ".torvel.bak." + stamp, original, 0600);
}

bool installOpencodePlugin(const InstallerHost& host) {
    if (!InstallerFiles::exists(opencodeDir(host))) return true;
    const std::optional<std::string> source = pluginSource(host, "torvel-opencode.js");
    if (!source) return false;
    createDirectoriesRecorded(opencodeDir(host) + "/plugins", host);
    if (!InstallerFiles::writeOwnFile(opencodePluginPath(host), *source)) return false;

    const std::string config = opencodeConfigPath(host);
    const InstallerFiles::TextRead read = InstallerFiles::readExisting(config);
    if (read.exists && !read.text) return false;
    const std::optional<std::string> merged =
        mergeOpencodePluginRef(read.text, "file://" + opencodePluginPath(host), HookId::opencodePluginPathSegment);
    if (!merged) return false;
    replaceBackingUp(config, read.text.value_or(""), *merged);
    if (!read.exists && InstallerFiles::exists(config)) recordCreatedFile(config, host);

    const std::string legacy = opencodeConfigFile("config.json", host);
    const std::optional<std::string> legacyText = InstallerFiles::readText(legacy);
    if (const std::optional<std::string> cleaned = removeOpencodePluginRef(legacyText, HookId::opencodePluginPathSegment)) {
        replaceBackingUp(legacy, *legacyText, *cleaned);
    }
    return true;
}

bool isOpencodePluginInstalled(const InstallerHost& host) {
    const std::string plugin = opencodePluginPath(host);
    if (!InstallerFiles::exists(plugin)) return false;
    for (const char* name : {"opencode.jsonc", "opencode.json", "config.json"}) {
        const InstallerFiles::TextRead read = InstallerFiles::readExisting(opencodeConfigFile(name, host));
        if (!read.exists) continue;
        // A configuration the app cannot read does not hold the reference.
        if (!read.text) return false;
        const std::optional<OrderedJSON> plugins = pluginArray(*read.text);
        if (!plugins) return false;
        const bool referenced = std::any_of(plugins->begin(), plugins->end(), [](const OrderedJSON& element) {
            return isOurReference(element, HookId::opencodePluginPathSegment);
        });
        if (referenced) return fileContainsAll(plugin, {opencodePluginVersionLine});
    }
    return false;
}

void uninstallOpencodePlugin(const InstallerHost& host) {
    const std::string plugin = opencodePluginPath(host);
    if (fileContainsAll(plugin, {opencodePluginMarker})) InstallerFiles::removeItem(plugin);
    for (const char* name : {"opencode.jsonc", "opencode.json", "config.json"}) {
        const std::string path = opencodeConfigFile(name, host);
        const std::optional<std::string> text = InstallerFiles::readText(path);
        const std::optional<std::string> cleaned = removeOpencodePluginRef(text, HookId::opencodePluginPathSegment);
        if (!cleaned) continue;
        // A configuration the installer made holds nothing of the user's to back up.
        if (holdsOnlyWhatTheInstallerStarted(path, *cleaned, "{}", host)) {
            (void)removeCreatedFile(path, host);
        } else {
            replaceBackingUp(path, *text, *cleaned);
        }
    }
}

bool installPiExtension(const std::string& agentDir, const std::string& extensionPath, std::string_view resourceName,
                        const InstallerHost& host) {
    if (!InstallerFiles::exists(agentDir)) return true;
    const std::optional<std::string> source = pluginSource(host, resourceName);
    if (!source) return false;
    createDirectoriesRecorded(InstallerFiles::folderOf(extensionPath), host);
    return InstallerFiles::writeOwnFile(extensionPath, *source);
}

bool isPiExtensionInstalled(const std::string& extensionPath) {
    return fileContainsAll(extensionPath, {piExtensionMarker, piExtensionVersionLine});
}

void uninstallPiExtension(const std::string& extensionPath) {
    if (fileContainsAll(extensionPath, {piExtensionMarker})) InstallerFiles::removeItem(extensionPath);
}

bool installOpenclawPlugin(const InstallerHost& host) {
    if (!InstallerFiles::exists(openclawDir(host))) return true;
    const std::string pluginDir = openclawPluginDir(host);
    createDirectoriesRecorded(pluginDir, host);
    for (std::string_view file : openclawPluginFiles) {
        const std::optional<std::string> source = pluginSource(host, "torvel-openclaw/" + std::string(file));
        if (!source || !InstallerFiles::writeOwnFile(pluginDir + "/" + std::string(file), *source)) return false;
    }
    return registerOpenclawPlugin(pluginDir, openclawConfigPath(host), host);
}

bool registerOpenclawPlugin(const std::string& pluginDir, const std::string& configPath, const InstallerHost& host) {
    const InstallerFiles::TextRead read = InstallerFiles::readExisting(configPath);
    if (read.exists && !read.text) return false;
    const std::string original = read.text.value_or("");
    OrderedJSON document = OrderedJSON::object();
    if (!Text::isBlank(original)) {
        std::optional<OrderedJSON> parsed = parseStrictObject(original);
        if (!parsed) return false;
        document = std::move(*parsed);
    }
    const OrderedJSON before = document.contains("plugins") ? document["plugins"] : OrderedJSON();
    // Members live in a vector: no reference into `plugins` is held across an insertion.
    OrderedJSON* plugins = childObject(document, "plugins");
    if (!plugins || !childObject(*plugins, "load") || !childObject(*plugins, "entries")) return false;
    OrderedJSON& load = (*plugins)["load"];
    if (load.contains("paths") && !load["paths"].is_array()) return false;
    if (!load.contains("paths")) load["paths"] = OrderedJSON::array();
    OrderedJSON& paths = load["paths"];
    if (std::find(paths.begin(), paths.end(), OrderedJSON(pluginDir)) == paths.end()) paths.push_back(pluginDir);
    OrderedJSON* entry = childObject((*plugins)["entries"], openclawEntryKey);
    if (!entry) return false;
    (*entry)["enabled"] = true;
    // The plugin learns a turn's prompt, reply and end only through the hooks OpenClaw opens to a
    // plugin of the user's own with this grant.
    OrderedJSON* hooks = childObject(*entry, "hooks");
    if (!hooks) return false;
    (*hooks)["allowConversationAccess"] = true;

    if (*plugins == before) return true;
    if (Text::isBlank(original)) {
        if (!InstallerFiles::writeText(configPath, document.dump(2) + "\n")) return false;
        if (!read.exists) recordCreatedFile(configPath, host);
        return true;
    }
    const std::optional<std::string> edited = JSONMinimalEditor::setTopLevelValue(original, "plugins", *plugins);
    return edited && InstallerFiles::writeText(configPath, *edited);
}

bool isOpenclawPluginInstalled(const std::string& pluginDir) {
    return fileContainsAll(pluginDir + "/index.ts", {openclawPluginMarker, openclawPluginVersionLine});
}

void uninstallOpenclawPlugin(const std::string& pluginDir, const std::string& configPath, const InstallerHost& host) {
    if (fileContainsAll(pluginDir + "/index.ts", {openclawPluginMarker})) InstallerFiles::removeTree(pluginDir);
    const std::optional<std::string> text = InstallerFiles::readText(configPath);
    if (!text) return;
    std::optional<OrderedJSON> document = parseStrictObject(*text);
    if (!document || !document->contains("plugins") || !(*document)["plugins"].is_object()) return;
    OrderedJSON plugins = (*document)["plugins"];
    const OrderedJSON before = plugins;
    if (plugins.contains("load") && plugins["load"].is_object() && plugins["load"].contains("paths") &&
        plugins["load"]["paths"].is_array()) {
        OrderedJSON& load = plugins["load"];
        OrderedJSON kept = OrderedJSON::array();
        for (const OrderedJSON& element : load["paths"]) {
            if (element != OrderedJSON(pluginDir)) kept.push_back(element);
        }
        if (kept.size() != load["paths"].size()) {
            // What held only the app's entries goes with them, as the registration made it.
            if (kept.empty()) load.erase("paths");
            else load["paths"] = std::move(kept);
            if (load.empty()) plugins.erase("load");
        }
    }
    if (plugins.contains("entries") && plugins["entries"].is_object() && plugins["entries"].contains(std::string(openclawEntryKey))) {
        plugins["entries"].erase(std::string(openclawEntryKey));
        if (plugins["entries"].empty()) plugins.erase("entries");
    }
    if (plugins == before) return;
    const std::optional<std::string> edited = plugins.empty() ? JSONMinimalEditor::deleteTopLevelKey(*text, "plugins")
                                                              : JSONMinimalEditor::setTopLevelValue(*text, "plugins", plugins);
    if (!edited) return;
    // A file the registration made goes once it holds nothing else.
    if (holdsOnlyWhatTheInstallerStarted(configPath, *edited, "{}", host) && removeCreatedFile(configPath, host)) return;
    (void)InstallerFiles::writeText(configPath, *edited);
}

} // namespace torvel::ConfigInstaller
