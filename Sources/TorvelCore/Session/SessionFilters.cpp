/*
 * Decides which sessions are hidden and converts folder patterns between comma-separated text and
 * a list. `hiddenIds` asks `hides` about each session; there `alwaysShown` comes first and
 * overrules the rest, after which one matching rule is enough. `patterns` and `csv` trim entries
 * and drop empty ones alike, so " /a ,, /b" read by one and written by the other becomes "/a,/b".
 */
#include "TorvelCore/Session/SessionFilters.h"

#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::SessionFilters {

namespace {

bool alwaysShown(const SessionSnapshot& session, bool pinned) {
    return session.status == AgentActivity::needsInput || pinned || session.parked || session.reminderIsSet() ||
           session.limitStall.has_value();
}

// In seconds as doubles: a stored window of any size neither overflows nor wraps, it only grows
// past every real gap.
bool returnedAfterTheWindow(const SessionSnapshot& session, int returnWindowHours) {
    // A window of zero or less turns the rule off, and with either time absent there is no gap to
    // measure.
    if (returnWindowHours <= 0 || !session.reappearedAt || !session.lastRealInteractionAt) return false;
    const double window = static_cast<double>(returnWindowHours) * 3600.0;
    const double gap = secondsSince1970(*session.reappearedAt) - secondsSince1970(*session.lastRealInteractionAt);
    // The gap must be strictly larger: with a window of 24 hours, 86400 seconds still shows the
    // session and 86401 hides it.
    return gap > window;
}

} // namespace

bool hides(const std::string& id, const SessionSnapshot& session, std::string_view patternsCSV, bool pinned,
           bool hideHeadless, int returnWindowHours, const std::set<std::string>& orphanChildIds,
           const HeadlessTest& isHeadless) {
    if (alwaysShown(session, pinned)) return false;
    // `isHeadless` may hold no function, and calling an empty std::function throws, so it is
    // tested before the call.
    return orphanChildIds.contains(id) || (hideHeadless && isHeadless && isHeadless(session)) ||
           returnedAfterTheWindow(session, returnWindowHours) ||
           (!patternsCSV.empty() && session.cwd && !session.cwd->empty() &&
            !Text::trimmedSpacesAndTabs(patternsCSV).empty() &&
            StatusDriverRouting::cwdMatchesAnyPattern(*session.cwd, patternsCSV));
}

std::set<std::string> hiddenIds(const std::map<std::string, SessionSnapshot>& sessions, std::string_view patternsCSV,
                                const std::set<std::string>& pinnedIds, bool hideHeadless, int returnWindowHours,
                                const std::set<std::string>& orphanChildIds, const HeadlessTest& isHeadless) {
    std::set<std::string> hidden;
    // With every rule off nothing hides, whatever the cards.
    const bool folderRule = !Text::trimmedSpacesAndTabs(patternsCSV).empty();
    // This shortcut must cover the same rules as `hides`. A rule added there but not here would be
    // skipped whenever the others are off.
    if (!folderRule && returnWindowHours < 1 && !hideHeadless && orphanChildIds.empty()) return hidden;
    for (const auto& [id, session] : sessions) {
        if (hides(id, session, patternsCSV, pinnedIds.contains(id), hideHeadless, returnWindowHours, orphanChildIds,
                  isHeadless)) {
            // The map and the set share one key order, so each id belongs at the end and the hint
            // spares the search.
            hidden.insert(hidden.end(), id);
        }
    }
    return hidden;
}

std::vector<std::string> patterns(std::string_view from) {
    std::vector<std::string> found;
    for (const std::string& piece : Text::split(from, ',', false)) {
        std::string pattern = Text::trimmedSpacesAndTabs(piece);
        if (!pattern.empty()) found.push_back(std::move(pattern));
    }
    return found;
}

std::string csv(const std::vector<std::string>& from) {
    std::vector<std::string> kept;
    for (const std::string& entry : from) {
        std::string pattern = Text::trimmedSpacesAndTabs(entry);
        if (!pattern.empty()) kept.push_back(std::move(pattern));
    }
    return Text::join(kept, ",");
}

} // namespace torvel::SessionFilters
