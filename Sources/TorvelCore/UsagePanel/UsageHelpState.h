#pragma once

#include <optional>
#include <vector>

namespace torvel {

// What a usage help control's popover answers to: the pointer over it, keyboard focus, a pin from
// a click, and a close by the user that holds until hover or focus lift it.
struct UsageHelpState {
    bool hovered = false;
    bool focused = false;
    bool pinned = false;
    bool suppressed = false;

    bool operator==(const UsageHelpState&) const = default;

    struct Event {
        enum class Kind { hover, focus, togglePin, dismiss, reset };
        Kind kind = Kind::reset;
        // Entered or focused, for `hover` and `focus`.
        bool value = false;

        static Event hover(bool entered) { return {Kind::hover, entered}; }
        static Event focus(bool gained) { return {Kind::focus, gained}; }
        static Event togglePin() { return {Kind::togglePin, false}; }
        static Event dismiss() { return {Kind::dismiss, false}; }
        static Event reset() { return {Kind::reset, false}; }

        bool operator==(const Event&) const = default;
    };

    // The new state and what the control must tell others about it.
    struct Outcome;

    bool isOpen() const { return !suppressed && (focused || pinned); }
    bool isHoverOnly() const { return hovered && !focused && !pinned && !suppressed; }
    // Without a coordinator a hover shows the popover once the tooltip centre's delay has run out.
    bool presents(bool hasCoordinator, bool hoverDelayElapsed) const {
        return isOpen() || (!hasCoordinator && isHoverOnly() && hoverDelayElapsed);
    }

    static Outcome send(const UsageHelpState& state, const Event& event, bool hasCoordinator);
    // The events of a close by the user (Escape, "Done", a click outside): with a coordinator focus
    // is let go; without one it stays as it is, or is taken back when `returnFocus`.
    static std::vector<Event> dismissal(bool hasCoordinator, bool returnFocus, bool holdsFocus);
};

struct UsageHelpState::Outcome {
    UsageHelpState state;
    // With a coordinator: the open flag to report under the control's owner id.
    std::optional<bool> coordinatorOpen;
    // Without a coordinator: the hover-only condition changed, so the tooltip centre hears it.
    bool resynchronizesHover = false;

    bool operator==(const Outcome&) const = default;
};

} // namespace torvel
