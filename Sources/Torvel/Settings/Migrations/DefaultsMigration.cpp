#include "Torvel/Settings/Migrations/DefaultsMigration.h"

#include "TorvelCore/Support/PathString.h"

#include <sys/stat.h>

namespace torvel::DefaultsMigration {

void migrateIfNeeded(UserDefaults& into, std::string_view oldDomainName) {
    if (into.boolForKey(markerKey)) return;
    // Each domain is a file of its name in one folder, so the old one lies beside the current one.
    const std::string oldPath = PathString::appendingPathComponent(
        PathString::deletingLastPathComponent(into.filePath()), std::string(oldDomainName) + ".json");
    struct stat info {};
    if (oldPath != into.filePath() && ::stat(oldPath.c_str(), &info) == 0) {
        // A store of its own at that path only reads the file: nothing is ever set on it.
        const auto oldDomain = UserDefaults::atFilePath(oldPath);
        for (const auto& [key, value] : oldDomain->persistentDomain()) {
            if (key == markerKey) continue;
            if (!into.objectForKey(key)) into.set(value, key);
        }
    }
    into.set(true, markerKey);
}

} // namespace torvel::DefaultsMigration
