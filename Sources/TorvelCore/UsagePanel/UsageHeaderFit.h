#pragma once

#include "TorvelCore/AccountUsage/Display/AccountMeterDisplay.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/UsagePanel/TextMeasurer.h"

namespace torvel {

// What the usage header shows beside the account picker, chosen from the width that is left.
struct UsageHeaderFit {
    struct Meters {
        enum class Kind { bars, none, state, quiet, offer };
        Kind kind = Kind::none;
        // Each bar's width, for `bars` only.
        double width = 0;

        static Meters bars(double width) { return {Kind::bars, width}; }
        static Meters none() { return {Kind::none, 0}; }
        static Meters state() { return {Kind::state, 0}; }
        static Meters quiet() { return {Kind::quiet, 0}; }
        static Meters offer() { return {Kind::offer, 0}; }

        bool operator==(const Meters&) const = default;
    };

    Meters meters;

    bool operator==(const UsageHeaderFit&) const = default;

    // The header's captions are measured in the instrument face.
    static TextFace measuringFace() { return {10, "medium", false}; }
    // The room beside the picker within `budget`.
    static double room(double budget, bool compact, const TextMeasurer& measurer);
    // An awaited reading wins over a withheld one; a withheld account shows its reset line only
    // where no offer may be made.
    static UsageHeaderFit choose(double budget, bool compact, const AccountMeterDisplay* main, bool offersTurnOn,
                                 const PanelStrings& strings, const TextMeasurer& measurer);
};

} // namespace torvel
