#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The rules that keep sessions out of the panel, and the user's folder-pattern lists, kept in the user defaults as one comma-separated text. Every
// editor of such a list reads and writes it through these two, so the forms stay interchangeable.
namespace torvel::SessionFilters {

// Whether a session is an automated run without a terminal.
using HeadlessTest = std::function<bool(const SessionSnapshot&)>;

// The ids to hide: orphaned child tasks, headless runs when `hideHeadless`, sessions that came
// back after the user had left them alone for longer than `returnWindowHours`, and sessions in a
// folder the patterns name. A session that needs the user, is pinned or parked, has a reminder or
// is stalled on a usage limit always shows. Each rule is off unless given, so one can be asked alone.
std::set<std::string> hiddenIds(const std::map<std::string, SessionSnapshot>& sessions, std::string_view patternsCSV,
                                 const std::set<std::string>& pinnedIds, bool hideHeadless, int returnWindowHours,
                                 const std::set<std::string>& orphanChildIds, const HeadlessTest& isHeadless);

// Whether `hiddenIds` over the same rules holds this one session (`pinned` for its id among the
// pinned ids): the answer for one card without a walk over all of them.
bool hides(const std::string& id, const SessionSnapshot& session, std::string_view patternsCSV, bool pinned,
           bool hideHeadless, int returnWindowHours, const std::set<std::string>& orphanChildIds,
           const HeadlessTest& isHeadless);

// Pieces between commas with spaces and tabs trimmed from both ends (line breaks stay); empty
// pieces dropped; order and repeats kept.
std::vector<std::string> patterns(std::string_view from);

// The entries trimmed the same way, the empty ones dropped, joined by "," without a space.
std::string csv(const std::vector<std::string>& from);

} // namespace torvel::SessionFilters
