#pragma once

namespace torvel::SessionListView {

// How a plate card whose ask was just answered looks while it cools, by its warmth (1.0 warm,
// 0.0 cooled): washed out towards grey and half transparent once cold, and deaf to the pointer
// while it is only an after-glow.
struct PlateCoolingLook {
    double saturation = 1;
    double opacity = 1;
    bool takesPointer = true;

    bool operator==(const PlateCoolingLook&) const = default;

    static PlateCoolingLook make(bool cooling, double warmth);
};

} // namespace torvel::SessionListView
