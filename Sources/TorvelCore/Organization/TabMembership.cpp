/*
 * Picks the id set of a tab and returns it by reference, so for the four stored sets the result is
 * valid only as long as the membership itself.
 */
#include "TorvelCore/Organization/TabMembership.h"

namespace torvel {

const std::set<std::string>& TabMembership::ids(PanelTab tab) const {
    // Static, so that the reference stays valid after the return.
    static const std::set<std::string> none;
    switch (tab) {
    case PanelTab::all: return none;
    case PanelTab::working: return working;
    case PanelTab::pending: return pending;
    case PanelTab::done: return done;
    case PanelTab::priority: return priority;
    }
    return none;
}

} // namespace torvel
