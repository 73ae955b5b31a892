/*
 * Names the reasons for lifting a manual done mark and converts them to and from their stored
 * text, reading by comparing against what rawValue writes.
 */
#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// Why a card's manual done mark goes again; stored as its case name.
enum class ManualDoneLift { humanPrompt, newAsk, newWork, resumedTurn };

// A new case has to be added here as well as in rawValue; otherwise its text is written but
// fromRaw returns nothing for it.
inline constexpr std::array<ManualDoneLift, 4> allManualDoneLifts{
    ManualDoneLift::humanPrompt, ManualDoneLift::newAsk, ManualDoneLift::newWork, ManualDoneLift::resumedTurn};

constexpr std::string_view rawValue(ManualDoneLift lift) {
    switch (lift) {
    case ManualDoneLift::humanPrompt: return "humanPrompt";
    case ManualDoneLift::newAsk: return "newAsk";
    case ManualDoneLift::newWork: return "newWork";
    case ManualDoneLift::resumedTurn: return "resumedTurn";
    }
    return "humanPrompt";
}

template <>
inline std::optional<ManualDoneLift> fromRaw<ManualDoneLift>(std::string_view raw) {
    for (ManualDoneLift lift : allManualDoneLifts) {
        if (rawValue(lift) == raw) return lift;
    }
    return std::nullopt;
}

} // namespace torvel
