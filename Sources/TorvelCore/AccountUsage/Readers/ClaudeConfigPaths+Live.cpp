#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"

#include "TorvelCore/Settings/FollowedSettings.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <time.h>

namespace torvel::ClaudeConfigPaths {

namespace {

// The last folder worked out and the inputs it was worked out from.
struct Memo {
    std::mutex cacheLock;
    std::optional<std::string> preference;
    std::optional<std::string> environment;
    std::string home;
    std::optional<std::string> cachedValue;
};

Memo& memo() {
    static auto* shared = new Memo();
    return *shared;
}

// The names in the folder that start with `prefix`: only those are candidates.
std::vector<std::string> entryNames(const std::string& folder, std::string_view prefix) {
    std::vector<std::string> names;
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return names;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && name.starts_with(prefix)) names.emplace_back(name);
    }
    ::closedir(directory);
    return names;
}

// The home folder's candidate names, listed again only when the folder's change time moved: the
// list is asked for each new card, and a home folder can hold many entries.
struct HomeEntries {
    std::mutex lock;
    std::string home;
    std::optional<timespec> changed;
    std::vector<std::string> names;
};

bool sameTime(const timespec& left, const timespec& right) {
    return left.tv_sec == right.tv_sec && left.tv_nsec == right.tv_nsec;
}

std::vector<std::string> liveEntryNames(const std::string& home) {
    static auto* kept = new HomeEntries();
    struct stat info {};
    if (::stat(home.c_str(), &info) != 0) return entryNames(home, liveDirPrefix);
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A change within the file system's timestamp grain of the listing could leave the time as it
    // was, so a change time that recent is never trusted.
    const bool settled = now.tv_sec - info.st_mtim.tv_sec > 2;
    std::lock_guard guard(kept->lock);
    if (kept->changed && settled && kept->home == home && sameTime(*kept->changed, info.st_mtim)) return kept->names;
    kept->home = home;
    kept->changed = info.st_mtim;
    kept->names = entryNames(home, liveDirPrefix);
    return kept->names;
}

std::optional<std::string> readPreference(const UserDefaults& defaults) { return defaults.stringForKey(preferenceKey); }

bool sameText(const std::optional<std::string>& kept, const char* now) {
    return kept ? now && *kept == now : now == nullptr;
}

} // namespace

std::string configDir() {
    // Asked on every event; the settings are followed rather than read each time.
    static auto* preferences = new FollowedSettings<std::optional<std::string>>({std::string(preferenceKey)}, readPreference);
    const std::optional<std::string> preference = preferences->current();
    const char* environment = std::getenv("CLAUDE_CONFIG_DIR");
    const std::string home = TorvelHome::systemPath();

    Memo& shared = memo();
    std::lock_guard guard(shared.cacheLock);
    if (shared.cachedValue && shared.preference == preference && sameText(shared.environment, environment) &&
        shared.home == home) {
        return *shared.cachedValue;
    }
    shared.preference = preference;
    shared.environment = environment ? std::optional<std::string>(environment) : std::nullopt;
    shared.home = home;
    shared.cachedValue = resolve(preference, shared.environment, home, defaultDirectoryExists);
    return *shared.cachedValue;
}

void invalidateCache() {
    Memo& shared = memo();
    std::lock_guard guard(shared.cacheLock);
    shared.cachedValue.reset();
}

std::vector<std::string> allLiveConfigDirs() {
    const std::string primary = configDir();
    const std::string home = TorvelHome::systemPath();
    return discoverLiveDirs(primary, home, liveEntryNames(home), defaultDirectoryExists);
}

std::string projectsDir() { return configDir() + "/projects"; }

std::string settingsPath() { return configDir() + "/settings.json"; }

} // namespace torvel::ClaudeConfigPaths
