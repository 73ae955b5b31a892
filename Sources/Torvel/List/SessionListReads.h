#pragma once

#include "TorvelCore/Organization/Grouping/PanelGroups.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {

class ResolutionCenter;

// What the list asks of subsystems that have no answer of their own in the store yet. The
// stand-in gives closed conversation wells; a card's subagent rail, its word lines and its grid
// follow the card's own rules over its snapshot.
struct SessionListReads {
    using Sessions = std::map<std::string, SessionSnapshot>;

    // The panel's plate ids and groups over the cards that are not hidden; when empty, the
    // store's arrangement draws them.
    std::function<PanelGroups(const Sessions& sessions, const std::set<std::string>& hidden)> panelGroups;
    // The after-glow of just-answered asks: the list rebuilds when it changes, keeps a cooling
    // card in its place on the plate and fades it, and holds and releases the emptied plate.
    QPointer<ResolutionCenter> resolution;
    // The after-glow holds the needs-you plate's place.
    std::function<bool()> plateHeld;
    // How far a card's conversation well stands open now and once its opening finished.
    std::function<double(const std::string& id)> wellReveal;
    std::function<double(const std::string& id)> settledWellReveal;
    // The card draws a subagent rail, and with how many lines of words.
    std::function<bool(const SessionSnapshot& session)> subagentRailMounts;
    std::function<int(const SessionSnapshot& session)> subagentWordLines;
    // The subagent grid under the card's creature takes more than one row.
    std::function<bool(const SessionSnapshot& session)> subagentGridWraps;

    static SessionListReads standIn(ResolutionCenter& resolution);
    // With the app's one after-glow.
    static SessionListReads standIn();
};

} // namespace torvel
