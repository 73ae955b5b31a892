/*
 * Takes a key press as arrange-undo when the positive facts all hold and the excluding ones do
 * not, and renders facts and verdict as one log line.
 */
#include "TorvelCore/Organization/Drops/ArrangeUndoKeyRule.h"

#include <utility>

namespace torvel::ArrangeUndoKeyRule {

bool handled(const Facts& facts) {
    return facts.chord && facts.panel && !facts.text && !facts.hidden && facts.list && !facts.autoRepeat &&
           facts.receipt;
}

// The verdict is a parameter and is not recomputed from the facts. With just chord and panel set
// the line ends in `handled=0 chord=1 panel=1 text=0 hidden=0 list=0 receipt=0 repeat=0`.
std::string logLine(const Facts& facts, bool handled) {
    const std::pair<const char*, bool> flags[] = {
        {"handled", handled},     {"chord", facts.chord},   {"panel", facts.panel},
        {"text", facts.text},     {"hidden", facts.hidden}, {"list", facts.list},
        {"receipt", facts.receipt}, {"repeat", facts.autoRepeat},
    };
    std::string line = "arrange-undo-key";
    for (const auto& [name, value] : flags) {
        line += ' ';
        line += name;
        line += value ? "=1" : "=0";
    }
    return line;
}

} // namespace torvel::ArrangeUndoKeyRule
