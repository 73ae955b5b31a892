#pragma once

namespace torvel {

// Whether a session's terminal, or its own tab or pane there, is what the user sees. `unknown`
// when this desktop cannot tell: it never counts as a missed jump.
enum class TerminalVisibility { visible, notVisible, unknown };

} // namespace torvel
