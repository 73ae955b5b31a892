/*
 * Edits two comma-separated pattern lists kept in the defaults. Each change reads the stored text
 * anew, splits it, alters the list and writes it back joined, so no copy is held between calls.
 */
#include "TorvelCore/SettingsUI/HiddenFoldersSheet.h"

#include "TorvelCore/Session/SessionFilters.h"

#include <algorithm>
#include <set>

namespace torvel::HiddenFoldersSheet {

namespace {

std::vector<std::string> stored(const UserDefaults& defaults, std::string_view key) {
    return SessionFilters::patterns(defaults.stringForKey(key).value_or(std::string()));
}

} // namespace

std::vector<Row> rows(std::string_view hidden, std::string_view exempt) {
    const std::vector<std::string> exemptList = SessionFilters::patterns(exempt);
    const std::set<std::string> exempted(exemptList.begin(), exemptList.end());
    std::vector<Row> shown;
    for (std::string& pattern : SessionFilters::patterns(hidden)) {
        // Looked up before the move below, after which `pattern` can no longer be relied on to
        // hold its text.
        const bool flagged = exempted.contains(pattern);
        shown.push_back({std::move(pattern), flagged});
    }
    return shown;
}

void add(std::string_view typed, UserDefaults& to) {
    std::vector<std::string> hidden = stored(to, hiddenKey);
    bool grew = false;
    for (std::string& piece : SessionFilters::patterns(typed)) {
        // `hidden` grows within the loop, so a pattern typed twice is added once.
        if (std::find(hidden.begin(), hidden.end(), piece) != hidden.end()) continue;
        hidden.push_back(std::move(piece));
        grew = true;
    }
    if (grew) to.set(SessionFilters::csv(hidden), hiddenKey);
}

void remove(const std::string& pattern, UserDefaults& from) {
    std::vector<std::string> hidden = stored(from, hiddenKey);
    std::erase(hidden, pattern);
    from.set(SessionFilters::csv(hidden), hiddenKey);
    std::vector<std::string> exempt = stored(from, noAutoApproveKey);
    // The hidden list is written back in either case, this one only when an entry was dropped.
    if (std::erase(exempt, pattern) > 0) from.set(SessionFilters::csv(exempt), noAutoApproveKey);
}

} // namespace torvel::HiddenFoldersSheet
