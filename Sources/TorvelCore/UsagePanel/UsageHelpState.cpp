/*
 * Folds one event into a copy of the state and reports what others must hear: with a coordinator
 * the open flag after every event, without one only a change of the hover-only condition.
 */
#include "TorvelCore/UsagePanel/UsageHelpState.h"

namespace torvel {

namespace {

UsageHelpState applied(const UsageHelpState& before, const UsageHelpState::Event& event) {
    using Kind = UsageHelpState::Event::Kind;
    UsageHelpState after = before;
    switch (event.kind) {
    case Kind::hover:
        after.hovered = event.value;
        // Suppression ends when the pointer leaves an unfocused control; entering never lifts it.
        after.suppressed = before.suppressed && (before.focused || event.value);
        break;
    case Kind::focus:
        after.focused = event.value;
        // Focus gained afresh lifts suppression, a repeated gain keeps it, and losing focus keeps
        // it only while hovered.
        after.suppressed = event.value ? before.suppressed && before.focused : before.suppressed && before.hovered;
        break;
    case Kind::togglePin:
        after.pinned = !before.pinned;
        after.suppressed = false;
        break;
    case Kind::dismiss:
        after.pinned = false;
        after.suppressed = true;
        break;
    case Kind::reset: after = {}; break;
    }
    return after;
}

} // namespace

UsageHelpState::Outcome UsageHelpState::send(const UsageHelpState& state, const Event& event, bool hasCoordinator) {
    Outcome outcome;
    outcome.state = applied(state, event);
    if (hasCoordinator) outcome.coordinatorOpen = outcome.state.isOpen();
    outcome.resynchronizesHover = !hasCoordinator && outcome.state.isHoverOnly() != state.isHoverOnly();
    return outcome;
}

std::vector<UsageHelpState::Event> UsageHelpState::dismissal(bool hasCoordinator, bool returnFocus, bool holdsFocus) {
    // Focus goes before the dismissal: a focus gained after it would lift the suppression again.
    if (hasCoordinator) return {Event::focus(false), Event::dismiss()};
    return {Event::focus(returnFocus || holdsFocus), Event::dismiss()};
}

} // namespace torvel
