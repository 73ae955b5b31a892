#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"

#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <cstdlib>
#include <dirent.h>
#include <mutex>

namespace torvel::ClaudeConfigPaths {

namespace {

struct Memo {
    std::mutex cacheLock;
    std::optional<std::string> cachedKey;
    std::optional<std::string> cachedValue;
};

Memo& memo() {
    static auto* shared = new Memo();
    return *shared;
}

std::vector<std::string> entryNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return names;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(directory);
    return names;
}

} // namespace

std::string configDir() {
    const std::optional<std::string> preference = SettingsStore::defaults()->stringForKey(preferenceKey);
    std::optional<std::string> environment;
    if (const char* value = std::getenv("CLAUDE_CONFIG_DIR")) environment = value;
    const std::string home = TorvelHome::system().path;

    std::string key = preference.value_or("");
    key += '\0';
    key += environment.value_or("");
    key += '\0';
    key += home;

    Memo& shared = memo();
    std::lock_guard guard(shared.cacheLock);
    if (shared.cachedKey == key && shared.cachedValue) return *shared.cachedValue;
    std::string value = resolve(preference, environment, home, defaultDirectoryExists);
    shared.cachedKey = std::move(key);
    shared.cachedValue = value;
    return value;
}

void invalidateCache() {
    Memo& shared = memo();
    std::lock_guard guard(shared.cacheLock);
    shared.cachedKey.reset();
    shared.cachedValue.reset();
}

std::vector<std::string> allLiveConfigDirs() {
    const std::string primary = configDir();
    const std::string home = TorvelHome::system().path;
    return discoverLiveDirs(primary, home, entryNames(home), defaultDirectoryExists);
}

std::string projectsDir() { return configDir() + "/projects"; }

std::string settingsPath() { return configDir() + "/settings.json"; }

} // namespace torvel::ClaudeConfigPaths
