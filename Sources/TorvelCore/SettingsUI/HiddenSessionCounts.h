#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace torvel {

// How many sessions the Advanced page's Sessions section says each of its rules hides now, each
// rule asked alone so the numbers do not hide one another.
struct HiddenSessionCounts {
    std::size_t folders = 0;
    std::size_t headless = 0;
    std::size_t returning = 0;

    bool operator==(const HiddenSessionCounts&) const = default;

    static HiddenSessionCounts count(const std::map<std::string, SessionSnapshot>& sessions,
                                     const std::set<std::string>& pinnedIds, std::string_view hiddenFolderPatterns,
                                     bool showHeadlessRuns, int returnWindowHours);
    // The sessions the folder patterns alone hide now.
    static std::size_t folderCount(const std::map<std::string, SessionSnapshot>& sessions,
                                   const std::set<std::string>& pinnedIds, std::string_view hiddenFolderPatterns);
};

} // namespace torvel
