/*
 * Finds the latest session file by listing a folder, filtering names, reading each match's
 * modification time and keeping the newest that is recent enough. The single-folder search does
 * this work, and the search over several folders runs it for each and compares the winners.
 * Failures to list or stat simply drop that folder or file from the contest.
 */
#include "TorvelCore/Transcripts/SessionFileSearch.h"

#include "TorvelCore/Support/PathString.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace torvel::SessionFileSearch {

std::optional<std::vector<std::string>> entryNames(const std::string& folder) {
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        names.emplace_back(name);
    }
    ::closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<TimePoint> modificationDate(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(info.st_mtim.tv_sec) +
                                                                     std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

// The boundary is inclusive: for a start at second 100, a file modified at 90 passes and one
// modified at 89 does not.
bool mayBelongToProcess(TimePoint modified, std::optional<TimePoint> processStart) {
    return !processStart || modified >= addingSeconds(*processStart, -startSlackSeconds);
}

std::optional<DatedFile> newestFile(const std::string& folder, const std::function<bool(std::string_view name)>& nameMatches,
                                    std::optional<TimePoint> processStart) {
    const std::optional<std::vector<std::string>> names = entryNames(folder);
    if (!names) return std::nullopt;
    std::optional<DatedFile> newest;
    for (const std::string& name : *names) {
        // The name test comes first because it spares a stat call for files that cannot match.
        if (!nameMatches(name)) continue;
        const std::string path = PathString::appendingPathComponent(folder, name);
        const std::optional<TimePoint> modified = modificationDate(path);
        if (!modified || !mayBelongToProcess(*modified, processStart)) continue;
        // The strict comparison keeps the earlier name on a tie, which relies on the sorted
        // listing.
        if (!newest || *modified > newest->modified) newest = DatedFile{path, *modified};
    }
    return newest;
}

// The `after` time is treated as a process start, so a file up to ten seconds older than it is
// still accepted.
std::optional<DatedFile> findMostRecentJSONLFile(const std::string& folder, std::optional<TimePoint> after) {
    return newestFile(folder, [](std::string_view name) { return name.ends_with(".jsonl"); }, after);
}

std::optional<DatedFile> findMostRecentJSONLFile(const std::string& base, const std::vector<std::string>& folders,
                                                 std::optional<TimePoint> after) {
    std::optional<DatedFile> newest;
    for (const std::string& folder : folders) {
        std::optional<DatedFile> file = findMostRecentJSONLFile(PathString::appendingPathComponent(base, folder), after);
        // Folder order settles ties here, so callers should list preferred folders first.
        if (file && (!newest || file->modified > newest->modified)) newest = std::move(file);
    }
    return newest;
}

} // namespace torvel::SessionFileSearch
