/*
 * Builds callbacks that forward to the shared registry. It is looked up inside each call, so
 * making the callbacks doesn't create it.
 */
#include "Torvel/Creatures/CreatureSeats.h"

#include "TorvelCore/Creatures/Casting/CreatureCast.h"

namespace torvel {

CreatureSeats CreatureSeats::shared() {
    return CreatureSeats{
        [](const std::set<std::string>& live) { CreatureCast::shared().prune(live); },
        [](const std::set<std::string>& live, const std::set<std::string>& panes, TimePoint now) {
            CreatureCast::shared().pruneRules(live, panes, now);
        },
    };
}

} // namespace torvel
