#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/StatusInput.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <set>
#include <string>

namespace torvel {

struct SoundPlayer;

// What the reminders ask of the store that holds the cards.
class RemindersHost {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    virtual ~RemindersHost() = default;

    virtual const Sessions& cards() const = 0;
    virtual TimePoint now() const = 0;
    // The reminder times change only through the driver's inputs.
    virtual void promptInput(const StatusInput& input, const std::string& sessionId) = 0;
    virtual void saveAndRefresh() = 0;
    virtual std::set<std::string> hiddenIds() const = 0;
    virtual std::set<std::string> sealedIds() const = 0;
    virtual SoundPlayer& sounds() = 0;
    // Whether the session's own terminal tab or pane is the frontmost one.
    virtual bool terminalIsFrontmost(const SessionSnapshot& session) const = 0;

    virtual bool islandIsCollapsed() const = 0;
    virtual bool askCardIsShown() const = 0;
    // The closed island or a completion card, which a rung reminder may replace with the list.
    virtual bool listMayReplaceSurface() const = 0;
    virtual bool mayOpenSurface() const = 0;
    virtual bool shouldAutoOpenQuestionSurface(const std::string& forSession) const = 0;
    virtual void setActiveSessionId(const std::string& sessionId) = 0;
    // Drops the completion queue and opens the session list inside the panel's open animation.
    virtual void openSessionList() = 0;
};

} // namespace torvel
