#pragma once

#include <string>

namespace torvel::ArrangeUndoKeyRule {

// What is known about a key press when the arrange-undo key may have been pressed.
struct Facts {
    // Among Shift, Control, Alt and Meta exactly the undo modifier is held.
    bool chord = false;
    // The press reached the panel window.
    bool panel = false;
    // A text field has the focus: its own undo comes first.
    bool text = false;
    // The panel is there but hidden by a visibility rule.
    bool hidden = false;
    // The island shows the session list.
    bool list = false;
    bool autoRepeat = false;
    // Something can be undone now.
    bool receipt = false;
};

bool handled(const Facts& facts);

// The log line of one press.
std::string logLine(const Facts& facts, bool handled);

} // namespace torvel::ArrangeUndoKeyRule
