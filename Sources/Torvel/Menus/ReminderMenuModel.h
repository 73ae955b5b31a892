#pragma once

#include "Torvel/L10n/TextLookup.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace torvel {

// The rows of a card's reminder menu, built afresh at every opening from what the card knows.
struct ReminderMenuModel {
    struct Standing {
        std::string label;
        bool operator==(const Standing&) const = default;
    };
    struct Preset {
        int minutes = 0;
        bool operator==(const Preset&) const = default;
    };
    struct Tomorrow {
        std::string label;
        bool operator==(const Tomorrow&) const = default;
    };
    struct AtATime {
        bool operator==(const AtATime&) const = default;
    };
    struct Remove {
        bool operator==(const Remove&) const = default;
    };
    struct SoundOff {
        bool operator==(const SoundOff&) const = default;
    };
    struct Separator {
        bool operator==(const Separator&) const = default;
    };
    using Row = std::variant<Standing, Preset, Tomorrow, AtATime, Remove, SoundOff, Separator>;

    std::vector<Row> rows;

    bool operator==(const ReminderMenuModel&) const = default;

    static constexpr int presets[] = {5, 30, 60, 120};

    // Never begins or ends with a separator, never shows two in a row.
    static ReminderMenuModel make(const std::optional<std::string>& standing, bool soundPlays,
                                  const std::optional<std::string>& tomorrow);
    static std::string title(const Row& row, const TextLookup& string);
};

} // namespace torvel
