/*
 * Keeps a list of paths as a JSON array in the app folder and lets that list decide which files
 * and folders may be taken away again. Additions and removals both end in one function that reads
 * the stored list, applies the change and writes the whole list back if it differs. Creating adds
 * only what is found on disk afterwards or what a caller reports. Removing works on the disk first
 * and drops an entry once its path is gone, so a failed delete stays listed for a later call. No
 * lock is taken here, so calls that change the list must not overlap.
 */
#include "TorvelCore/Installer/ConfigInstaller+CreatedPaths.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

namespace torvel::ConfigInstaller {

namespace {

std::string recordPath(const InstallerHost& host) { return torvelDir(host) + "/" + std::string(createdPathsFileName); }

// Removals are applied after additions, so a path in both lists ends up unrecorded. The sets also
// drop duplicates and fix the order in which paths are written.
void record(const std::vector<std::string>& adding, const std::vector<std::string>& removing, const InstallerHost& host) {
    const std::vector<std::string> list = recordedCreatedPaths(host);
    const std::set<std::string> current(list.begin(), list.end());
    std::set<std::string> next = current;
    for (const std::string& path : adding) next.insert(path);
    for (const std::string& path : removing) next.erase(path);
    if (next == current) return;
    // An empty list is kept as no file at all, which recordedCreatedPaths reads back as an empty
    // list.
    if (next.empty()) {
        InstallerFiles::removeItem(recordPath(host));
        return;
    }
    InstallerFiles::createOwnDirectories(torvelDir(host));
    const JSON array(std::vector<std::string>(next.begin(), next.end()));
    (void)InstallerFiles::writeOwnFile(recordPath(host), array.dump(2) + "\n", 0600);
}

bool isRecorded(const std::string& path, const InstallerHost& host) {
    const std::vector<std::string> list = recordedCreatedPaths(host);
    return std::find(list.begin(), list.end(), path) != list.end();
}

// A folder itself, not a link to one: only what the installer made is ever taken away.
bool isRealFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// lstat looks at the path itself, so a link whose target is missing still counts as present.
bool isGone(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0;
}

} // namespace

// A file that is missing, unreadable, not JSON or not an array gives an empty list, and elements
// that are not strings are skipped, so the result holds strings only.
std::vector<std::string> recordedCreatedPaths(const InstallerHost& host) {
    const std::optional<Bytes> bytes = FileContents::read(recordPath(host));
    if (!bytes) return {};
    const std::optional<JSON> document = JSONReading::parse(asStringView(*bytes));
    if (!document || !document->is_array()) return {};
    std::vector<std::string> paths;
    for (const JSON& element : *document) {
        if (element.is_string()) paths.push_back(element.get<std::string>());
    }
    return paths;
}

void recordCreatedFile(const std::string& path, const InstallerHost& host) { record({path}, {}, host); }

void createDirectoriesRecorded(const std::string& folder, const InstallerHost& host) {
    std::vector<std::string> missing;
    // Climbs from the folder to the first level that exists. For /h/a/b with only /h present, it
    // collects /h/a/b and then /h/a.
    for (std::string level = folder; !level.empty() && level != "/" && isGone(level);) {
        missing.push_back(level);
        const std::string parent = InstallerFiles::folderOf(level);
        // A path that is its own parent would keep the loop going for ever.
        if (parent == level) break;
        level = parent;
    }
    if (missing.empty()) return;
    // The missing levels have to be collected before this call; afterwards nothing tells new
    // folders from old ones.
    InstallerFiles::createDirectories(folder);
    std::vector<std::string> made;
    for (const std::string& level : missing) {
        // Creation may stop partway, so a level is recorded only if it is a folder now.
        if (isRealFolder(level)) made.push_back(level);
    }
    record(made, {}, host);
}

bool holdsOnlyWhatTheInstallerStarted(const std::string& path, std::string_view text, std::string_view startDocument,
                                      const InstallerHost& host) {
    const std::optional<OrderedJSON> now = parseJSONText(text);
    // Parsed documents are compared, so spacing does not matter. Text that does not parse fails
    // the first test and is never taken for the start document.
    return now && *now == parseJSONText(startDocument) && isRecorded(path, host);
}

bool removeCreatedFile(const std::string& path, const InstallerHost& host) {
    InstallerFiles::removeItem(path);
    // The disk decides, not the delete call: while something is still at the path, the entry stays
    // recorded.
    if (!isGone(path)) return false;
    record({}, {path}, host);
    return true;
}

void removeEmptyCreatedFolders(const InstallerHost& host) {
    // Length stands in for depth, because a folder's path is always shorter than the paths inside
    // it: /h/a/b (6) comes before /h/a (4).
    std::vector<std::string> paths = recordedCreatedPaths(host);
    // Deepest first, so a folder that held only folders of ours is empty by the time it is asked.
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::vector<std::string> forgotten;
    for (const std::string& path : paths) {
        // Recorded files fail the folder test, so they are not deleted here.
        if (isRealFolder(path) && InstallerFiles::listNames(path).empty()) InstallerFiles::removeItem(path);
        if (isGone(path)) forgotten.push_back(path);
    }
    record({}, forgotten, host);
}

} // namespace torvel::ConfigInstaller
