#pragma once

#include "TorvelCore/Support/Time.h"

#include <functional>

namespace torvel {

// The done, needs-you and sound observers that every derived-state refresh feeds: they compare
// the cards with what they saw last and turn the differences into just-done seats, needs-you
// moves, settle graces and sounds. The store binds them to its own; tests replace them.
struct DoneObservers {
    // With `holding`, new done edges are held and seats of cards presented again are returned.
    std::function<void(TimePoint now, bool holding)> observeDoneEdges;
    std::function<void()> observePlateEdges;
    std::function<void()> observeSettleTransitions;
    std::function<void()> observeFailurePins;
};

} // namespace torvel
