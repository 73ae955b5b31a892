#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

#include <optional>
#include <string>

namespace torvel {

// One element of a card's meta run. The priority mark, the Cowork model placeholder and the
// terminal badge are seats the view draws itself; the others are tags made from these fields.
struct CardChip {
    enum class Kind {
        priorityMark,
        coworkActive,
        coworkModel,
        coworkModelPlaceholder,  // 62 × 19, until the task reports its model
        terminalModel,
        coworkAsk,
        remoteHost,
        interrupted,
        yolo,
        clock,
        terminalBadge,
    };
    enum class Glyph { none, sunburst, sourceBrand, questionMark };

    Kind kind = Kind::terminalBadge;
    std::string text;
    ThemeColor color;
    std::optional<std::string> spokenLabel;
    std::optional<std::string> tooltip;
    bool tabular = false;
    bool semibold = false;  // medium otherwise
    double fillOpacity = 0.12;
    Glyph glyph = Glyph::none;
    // The Cowork ask chip is at most 140 points wide; a header is cut at its tail, a tool name in its middle.
    bool truncatesInMiddle = false;

    bool operator==(const CardChip&) const = default;
};

} // namespace torvel
