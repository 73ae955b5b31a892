#pragma once

#include "TorvelCore/Transcripts/DatedFile.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel::SessionFileSearch {

// A session file counts for a process when it was written no earlier than this before the
// process started: the agent may touch its file just before the kernel records the start.
inline constexpr double startSlackSeconds = 10;

// The entry names of a folder ("." and ".." left out), sorted so that every search walks them in
// the same order; none when the folder cannot be listed.
std::optional<std::vector<std::string>> entryNames(const std::string& folder);

// The modification date of the regular file at the path (links followed); none for anything else.
std::optional<TimePoint> modificationDate(const std::string& path);

// Whether a file modified then may belong to a process started at `processStart`; with no known
// start every file may.
bool mayBelongToProcess(TimePoint modified, std::optional<TimePoint> processStart);

// The latest-modified regular file of the folder whose name matches and that may belong to the
// process; of two equally new files the first in name order.
std::optional<DatedFile> newestFile(const std::string& folder, const std::function<bool(std::string_view name)>& nameMatches,
                                    std::optional<TimePoint> processStart);

// The newest ".jsonl" file of the folder that may belong to the process.
std::optional<DatedFile> findMostRecentJSONLFile(const std::string& folder, std::optional<TimePoint> after);
// The same over the named folders of `base`: of two equally new files the earlier folder's.
std::optional<DatedFile> findMostRecentJSONLFile(const std::string& base, const std::vector<std::string>& folders,
                                                 std::optional<TimePoint> after);

} // namespace torvel::SessionFileSearch
