/*
 * Decides whether an undo key press is taken, which needs every fact to be favourable at once, and
 * renders the facts as one log line.
 */
#include "TorvelCore/Organization/ArrangeUndoKeyRule.h"

namespace torvel::ArrangeUndoKeyRule {

bool handled(const Facts& facts) {
    return facts.chord && facts.panel && !facts.text && !facts.hidden && facts.list && !facts.autoRepeat &&
           facts.receipt;
}

// The outcome is passed in, not worked out again from the facts.
std::string logLine(const Facts& facts, bool handled) {
    auto flag = [](bool value) { return value ? "1" : "0"; };
    return std::string("arrange-undo-key handled=") + flag(handled) + " chord=" + flag(facts.chord) +
           " panel=" + flag(facts.panel) + " text=" + flag(facts.text) + " hidden=" + flag(facts.hidden) +
           " list=" + flag(facts.list) + " receipt=" + flag(facts.receipt) + " repeat=" + flag(facts.autoRepeat);
}

} // namespace torvel::ArrangeUndoKeyRule
