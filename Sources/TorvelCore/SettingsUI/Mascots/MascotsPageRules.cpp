/*
 * Translates between the Mascots page's controls and the stored texts, and lists the sessions that
 * may seat a creature. The sharing control rests on one fixed table: selectedSegment turns a
 * selection or a mode into an index into it, and explanationKey reads its text through that index.
 * The functions change nothing they are given.
 */
#include "TorvelCore/SettingsUI/Mascots/MascotsPageRules.h"

#include <algorithm>

namespace torvel::MascotsPage {

std::optional<CreatureAssignmentMode> modePick(std::string_view raw) { return CreatureAssignmentModes::fromRaw(raw); }

std::string collectionTitleKey(std::string_view collectionID) {
    std::string key = "collection_" + std::string(collectionID);
    // Runs over the whole key, which is harmless as the prefix has no hyphen: "night-owl" gives
    // "collection_night_owl".
    std::replace(key.begin(), key.end(), '-', '_');
    return key;
}

// An empty optional never equals a text, so an unset mode reads as off, as does any text other
// than "always".
bool keepOnIsland(const std::optional<std::string>& islandMascotMode) { return islandMascotMode == "always"; }

std::string islandMascotMode(bool keepOnIsland) { return keepOnIsland ? "always" : "atRest"; }

bool rivadIncluded(std::string_view rotationZovuvID) { return ZovuvVariants::fromID(rotationZovuvID).has_value(); }

ZovuvVariant rivadLookSelection(std::optional<ZovuvVariant> rotationSeat) {
    return rotationSeat.value_or(ZovuvVariant::classic);
}

std::vector<SessionSeatRequest> drawnSessions(const std::map<std::string, SessionSnapshot>& sessions,
                                              const std::set<std::string>& hiddenSessionIDs, const SeatKeys& keys) {
    // Holds pointers into the caller's map, so sorting moves pointers and copies no snapshots;
    // they are used only within this call, while the map stays unchanged.
    std::vector<const std::pair<const std::string, SessionSnapshot>*> drawn;
    for (const auto& entry : sessions)
        if (!hiddenSessionIDs.contains(entry.first) && !entry.second.isTombstone) drawn.push_back(&entry);
    // The map is ordered by key, so a stable sort by start keeps equal starts in key order.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const auto* left, const auto* right) { return left->second.startTime > right->second.startTime; });
    std::vector<SessionSeatRequest> requests;
    requests.reserve(drawn.size());
    // Both functions in keys must be set, because calling an empty std::function throws as soon as
    // one session is drawn.
    for (const auto* entry : drawn)
        requests.push_back(SessionSeatRequest{entry->first, keys.projectKey(entry->second), keys.paneKey(entry->second),
                                              entry->second.source});
    return requests;
}

const std::vector<SharingSegment>& sharingSegments() {
    // The order here is the order of the control, and the fallback index in selectedSegment
    // depends on it.
    static const std::vector<SharingSegment> segments{
        {CreatureAssignmentMode::perSession, "creature_mode_per_session", "creature_mode_per_session_explain"},
        {CreatureAssignmentMode::perProject, "creature_mode_per_project", "creature_mode_per_project_explain"},
        {CreatureAssignmentMode::perAgent, "creature_mode_per_agent", "creature_mode_per_agent_explain"},
        {CreatureAssignmentMode::single, "creature_mode_single", "creature_mode_single_explain"},
    };
    return segments;
}

std::size_t selectedSegment(std::string_view selection, CreatureAssignmentMode castMode) {
    // A selection that names no mode falls back to the cast's mode, so an unknown stored text
    // still selects a segment.
    const CreatureAssignmentMode mode = CreatureAssignmentModes::fromRaw(selection).value_or(castMode);
    const auto& segments = sharingSegments();
    for (std::size_t index = 0; index < segments.size(); ++index)
        if (segments[index].mode == mode) return index;
    // Index 1 is the perProject segment, which is also SharingSegment's default mode; it is
    // reached only if a mode has no row in the table. Keep the two in step when rows are moved.
    return 1;
}

const char* explanationKey(CreatureAssignmentMode effectiveMode) {
    // The index is either a found row or 1, so it stays within the four-row table.
    return sharingSegments()[selectedSegment({}, effectiveMode)].explanationKey;
}

} // namespace torvel::MascotsPage
