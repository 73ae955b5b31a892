/*
 * Gathers the settings sources that are the same for every configuration folder into one
 * MachineLayers value, ready for the per-folder verdict in ClaudeTrafficGate. Managed files are
 * located first and read in order, then the environment, the ask's directory and its arguments
 * each supply a layer. Files and folders are reached through callbacks, and listDirectory at the
 * end is a dirent-based one that fits the listing callback.
 */
#include "TorvelCore/AccountUsage/Readers/ClaudeTrafficSettings.h"

#include <algorithm>
#include <dirent.h>

namespace torvel::ClaudeTrafficSettings {

std::vector<std::string> managedFilePaths(const ListDirectory& listDirectory) {
    std::vector<std::string> paths{std::string(managedSettingsFile)};
    // A missing callback and a folder that cannot be listed both leave no extra names, so the base
    // file remains the sole path.
    std::vector<std::string> names = listDirectory ? listDirectory(std::string(managedSettingsFolder)).value_or(
                                                         std::vector<std::string>())
                                                   : std::vector<std::string>();
    std::erase_if(names, [](const std::string& name) { return name.starts_with('.') || !name.ends_with(".json"); });
    // Later files win in the policy fold, so the order must not depend on the directory. It is
    // byte order: "10-a.json" comes before "9-b.json", and the latter wins.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) paths.push_back(std::string(managedSettingsFolder) + "/" + name);
    return paths;
}

ClaudeTrafficGate::Layer flagLayer(const std::vector<std::string>& arguments) {
    const auto flag = std::find(arguments.begin(), arguments.end(), "--settings");
    // The first "--settings" counts, and one with no argument after it is treated as absent.
    if (flag == arguments.end() || std::next(flag) == arguments.end()) return ClaudeTrafficGate::Layer::undefined();
    // Inline JSON, never a file path: the asks pass their settings as text.
    const std::string& text = *std::next(flag);
    return ClaudeTrafficGate::layerOfSettingsData(Bytes(text.begin(), text.end()));
}

ClaudeTrafficGate::MachineLayers machineLayers(const Environment& environment, const std::string& askDirectory,
                                               const std::vector<std::string>& askArguments,
                                               const ClaudeTrafficGate::ReadFile& readFile,
                                               const ListDirectory& listDirectory) {
    // Without a reader each file counts as missing, so its layer becomes undefined.
    const auto read = [&](const std::string& path) { return readFile ? readFile(path) : std::nullopt; };
    // Keeps an unset variable apart from one set to empty text: for the inherited layer the empty
    // text is a value that can decide, while for the Cowork switch it means off.
    const auto variable = [&](std::string_view name) -> std::optional<std::string> {
        const auto found = environment.find(std::string(name));
        if (found == environment.end()) return std::nullopt;
        return found->second;
    };

    ClaudeTrafficGate::MachineLayers machine;
    for (const std::string& path : managedFilePaths(listDirectory)) {
        machine.managedFiles.push_back(ClaudeTrafficGate::layerOfSettingsData(read(path)));
    }
    machine.mdm = ClaudeTrafficGate::Layer::undefined();
    machine.inherited = ClaudeTrafficGate::layerOfEnvironmentValue(variable(ClaudeTrafficGate::variable));
    // Project and local settings come from the directory the ask runs in, not from the
    // configuration folder being judged.
    machine.project = ClaudeTrafficGate::layerOfSettingsData(read(askDirectory + "/.claude/settings.json"));
    machine.local = ClaudeTrafficGate::layerOfSettingsData(read(askDirectory + "/.claude/settings.local.json"));
    machine.flag = flagLayer(askArguments);
    machine.coworkUserSettings =
        ClaudeTrafficGate::MachineLayers::coworkUserSettingsFrom(variable(ClaudeTrafficGate::coworkPluginsVariable));
    return machine;
}

std::optional<std::vector<std::string>> listDirectory(const std::string& path) {
    DIR* folder = ::opendir(path.c_str());
    // None means the folder could not be opened; an empty folder gives an empty list. Names come
    // unsorted and without a check of their file type.
    if (folder == nullptr) return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(folder);
    return names;
}

} // namespace torvel::ClaudeTrafficSettings
