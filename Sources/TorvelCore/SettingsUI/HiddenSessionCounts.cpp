/*
 * Counts sessions by running one shared filter several times, each run with at most one rule's
 * argument filled in and the others given empty patterns, false or a window of 0 hours. Each
 * number is the size of the id set the filter returns. A session that two rules catch is counted
 * under both, so the three numbers can add up to more than the sessions hidden together.
 */
#include "TorvelCore/SettingsUI/HiddenSessionCounts.h"

#include "TorvelCore/Session/HeadlessRun.h"
#include "TorvelCore/Session/SessionFilters.h"

namespace torvel {

namespace {

std::size_t hidden(const std::map<std::string, SessionSnapshot>& sessions, const std::set<std::string>& pinnedIds,
                   std::string_view patterns, bool hideHeadless, int returnWindowHours) {
    const std::set<std::string> noOrphans;
    return SessionFilters::hiddenIds(sessions, patterns, pinnedIds, hideHeadless, returnWindowHours, noOrphans,
                                     HeadlessRun::isHeadless)
        .size();
}

} // namespace

std::size_t HiddenSessionCounts::folderCount(const std::map<std::string, SessionSnapshot>& sessions,
                                             const std::set<std::string>& pinnedIds, std::string_view hiddenFolderPatterns) {
    return hidden(sessions, pinnedIds, hiddenFolderPatterns, false, 0);
}

HiddenSessionCounts HiddenSessionCounts::count(const std::map<std::string, SessionSnapshot>& sessions,
                                               const std::set<std::string>& pinnedIds,
                                               std::string_view hiddenFolderPatterns, bool showHeadlessRuns,
                                               int returnWindowHours) {
    // The setting says whether to show headless runs, but the filter asks whether to hide them, so
    // the flag is negated for its own count and held at false for the other two.
    return {.folders = folderCount(sessions, pinnedIds, hiddenFolderPatterns),
            .headless = hidden(sessions, pinnedIds, {}, !showHeadlessRuns, 0),
            .returning = hidden(sessions, pinnedIds, {}, false, returnWindowHours)};
}

} // namespace torvel
