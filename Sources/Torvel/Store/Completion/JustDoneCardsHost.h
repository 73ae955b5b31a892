#pragma once

#include "TorvelCore/Organization/Grouping/PanelGroup.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <set>
#include <string>
#include <vector>

class QObject;

namespace torvel {

class CardEngagement;
class StoreCards;

// What the just-done cards need of the store: the hidden and engaged cards, the groups the list
// would draw, the presented done state, the timer context and the announcement.
class JustDoneCardsHost {
public:
    virtual ~JustDoneCardsHost() = default;

    virtual StoreCards& cards() = 0;
    virtual CardEngagement& cardEngagement() = 0;
    virtual std::set<std::string> hiddenSessionIds() = 0;
    // The panel's groups of the cards, without the hidden ones.
    virtual std::vector<PanelGroup> drawableGroups(const std::set<std::string>& hidden) = 0;
    virtual bool isPresentedDone(const SessionSnapshot& session) = 0;
    // The held moments' timers end with it.
    virtual QObject* timerContext() = 0;
    virtual void justDoneChanged() = 0;
};

} // namespace torvel
