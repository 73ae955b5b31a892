#pragma once

#include "TorvelCore/Organization/Grouping/PanelGroup.h"
#include "TorvelCore/Organization/Tabs/TabMembership.h"
#include "TorvelCore/Session/CardRevisions.h"
#include "TorvelCore/Session/MovedCardsCursor.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Done/JustDone.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The store's just-done moments: it turns each card's rising done edge into a moment that lasts
// five minutes, seats just-done cards in the list's just-done block, and while the list is on
// screen holds a card that turns done where it was drawn until its glow has played and the
// pointer has let it go. Main thread only; nothing of it is saved.
class JustDoneMoments {
public:
    using Ids = std::set<std::string>;
    using Sessions = std::map<std::string, SessionSnapshot>;
    using Orders = JustDone::Orders;

    // What the store tells the moments.
    struct Host {
        std::function<bool()> listOnScreen;
        std::function<Ids()> hiddenIds;
        std::function<Ids()> engagedIds;
        // The groups the list would draw now, without the hidden cards.
        std::function<std::vector<PanelGroup>()> drawableGroups;
        // Runs the work after the delay in seconds, on the main thread, while the store lives.
        std::function<void(double delay, std::function<void()> work)> schedule;
        // Any of the observable values below changed.
        std::function<void()> changed;
        // The cards' revisions; without them every observation looks at every card.
        const CardRevisions* revisions = nullptr;
    };

    explicit JustDoneMoments(Host host) : host(std::move(host)) {}

    // One observation of every card's presented done state (of the cards that moved, when the
    // revisions say which); with `holding`, edges seen while the list is on screen are held in place.
    void observe(const Sessions& sessions, const std::function<bool(const SessionSnapshot&)>& presentedDone,
                 TimePoint now, bool holding);
    // The list came on screen: the seats follow the just-done set, in the order of the groups.
    void latch(const Sessions& sessions, const std::function<bool(const SessionSnapshot&)>& presentedDone,
               TimePoint now);
    // The user opened the card: its moment ends at once; its seat follows later.
    void cardOpened(const std::string& id);
    // The dismiss control of a seated card.
    void dismiss(const std::string& id);

    void notePointer(const std::string& id, bool inside);
    void pointerLeftWindow();
    // The list drew; marked-returning cards have been shown leaving.
    void listDrew(TabMembership membership, Orders order);
    // A drag, a move within a group, a pin or an undo ends the holds of that card and group.
    void endHold(const std::optional<std::string>& id, const std::optional<std::string>& group);
    void endHolds();
    // The user let go of a card (its last menu or popover closed): a seat it no longer earns is
    // returned, and its waiting hold goes unless a closed card still has the pointer on it.
    void letGo(const std::string& id, const std::function<Ids()>& presentedDone);

    const Ids& sessionIds() const { return justDoneSessionIds; }
    const Ids& seatIds() const { return justDoneSeatIds; }
    const std::vector<std::string>& seatOrder() const { return justDoneSeatOrder; }
    const std::map<std::string, std::int64_t>& momentTokens() const { return doneMomentTokens; }
    const Ids& arrivingIds() const { return justDoneArrivingIds; }
    const Ids& returningIds() const { return justDoneReturningIds; }
    const Orders& frozenOrders() const { return justDoneFrozenOrders; }
    const std::map<std::string, std::set<PanelTab>>& heldTabs() const { return justDoneHeldTabs; }
    std::int64_t moveToken() const { return justDoneMoveToken; }
    const std::map<std::string, JustDoneHold>& holds() const { return justDoneHolds; }
    std::optional<TimePoint> since(const std::string& id) const;

private:
    using Causes = std::map<std::string, DoneCause>;
    struct Edges {
        Ids settling;
        Causes edges;
        // Whether the moments or the presented cards changed, so the just-done set must be worked out again.
        bool recount = false;
    };

    // Steps 1 to 6 of an observation, without the hold step.
    Edges observeEdges(const Sessions& sessions, const std::function<bool(const SessionSnapshot&)>& presentedDone,
                       TimePoint now);
    // One card's step; `observed` is its entry in `doneObserved`, none at its first sight.
    void observeCard(const std::string& id, const SessionSnapshot& session, bool done, bool* observed, TimePoint now,
                     Edges& seen);
    void forgetCard(const std::string& id);
    void beginMoment(const std::string& id, TimePoint now);
    bool endMoment(const std::string& id);
    void holdEdges(const Ids& settling, const Causes& edges);
    void returnSeats(const Ids& presented);
    void momentEnded(const std::string& id);
    void release(const std::string& id);
    void endExpiredWaits(const Ids& expired);
    void leaveSeats(const Ids& ids);
    void publishHeldTabs(const std::optional<Orders>& frozen);
    void cancelWork(const std::string& id);
    void dropHold(const std::string& id);
    void releaseWaiting(const std::optional<std::string>& pointer);
    bool engaged(const std::string& id) const;

    // Stores the value and remembers that the views must hear of it.
    template <typename Value>
    void assign(Value& field, Value value) {
        if (field == value) return;
        field = std::move(value);
        dirty = true;
    }
    // Tells the views once per public operation.
    class Announce {
    public:
        explicit Announce(JustDoneMoments& moments) : moments(moments) { ++moments.depth; }
        ~Announce();
        Announce(const Announce&) = delete;
        Announce& operator=(const Announce&) = delete;

    private:
        JustDoneMoments& moments;
    };

    Host host;
    bool dirty = false;
    int depth = 0;

    MovedCardsCursor cursor{MovedCardsCursor::NewCards::named};
    std::map<std::string, bool> doneObserved;
    // The cards presented done at the last observation.
    Ids presented;
    // Cards presented done but not yet observed so, waiting out the close settle: the only ones an
    // observation asks again although they did not move.
    Ids settlingIds;
    std::map<std::string, TimePoint> justDoneSince;
    // The same moments by when they began, so the ones past the window are found without a walk.
    std::set<std::pair<TimePoint, std::string>> justDoneByStart;
    Ids justDoneSessionIds;
    Ids justDoneSeatIds;
    std::vector<std::string> justDoneSeatOrder;
    std::map<std::string, std::int64_t> doneMomentTokens;
    Ids justDoneArrivingIds;
    Ids justDoneReturningIds;
    Orders justDoneFrozenOrders;
    std::map<std::string, std::set<PanelTab>> justDoneHeldTabs;
    std::int64_t justDoneMoveToken = 0;

    std::map<std::string, JustDoneHold> justDoneHolds;
    // A moment's scheduled end stays cancelled once its flag is down.
    std::map<std::string, std::shared_ptr<bool>> justDoneHoldWork;
    std::optional<std::string> justDonePointerCardId;
    std::optional<TabMembership> lastListMembership;
    std::optional<Orders> lastListOrder;
    bool justDoneReturnDrawn = false;
};

} // namespace torvel
