#pragma once

#include "Torvel/Jump/TerminalHost.h"
#include "Torvel/Terminal/TerminalVisibility.h"
#include "TorvelCore/Session/SessionSnapshot.h"

namespace torvel {

// Whether a session's terminal is the frontmost window, and whether its own tab or pane is the
// one shown there, without changing anything on screen. Reads the window list and asks the
// multiplexers' tools (up to 5 s each), so callers ask off the main thread. What this desktop
// cannot tell is `unknown`, never a guess.
namespace TerminalVisibilityDetector {

TerminalVisibility isTerminalFrontmostForSession(const TerminalHost& host, const SessionSnapshot& session);
TerminalVisibility isSessionTabVisible(const TerminalHost& host, const SessionSnapshot& session);

} // namespace TerminalVisibilityDetector
} // namespace torvel
