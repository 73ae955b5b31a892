#pragma once

#include "Torvel/Jump/JumpStore.h"
#include "Torvel/Jump/TerminalProbe.h"
#include "TorvelCore/Jump/JumpOutcome.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// After a successful jump from a question card, closes the island once the destination is really on
// screen, checked a few times with growing pauses. Opt-in ("autoCollapseAfterSessionJump") and never
// for remote sessions. A later jump owns the island: an older check then leaves it alone.
namespace torvel::AskJumpCollapse {

struct Checks {
    // Whether the session's own tab or pane is the visible one of its terminal.
    TerminalProbe isSessionTabVisible;
    // Whether the application a jump to the session brings forward is the frontmost one.
    TerminalProbe isJumpDestinationFrontmostForSession;
};

// Runs `work` on the main thread once `seconds` have passed.
using Pause = std::function<void(double seconds, std::function<void()> work)>;

// The pauses before each check: three short ones, and two long ones more for jumps into the desktop
// app, whose window takes longer to come forward.
std::vector<double> checkPauses(const std::string& via);

// The store's own tab probe, and no frontmost test yet: the destination then counts as seen only
// through its tab. Pauses on the main event loop.
void afterJump(const JumpOutcome& outcome, const SessionSnapshot& session, const std::string& promptId,
               std::shared_ptr<JumpStore> store);
// The checks run off the main thread, one at a time; `pause` paces them.
void afterJump(const JumpOutcome& outcome, const SessionSnapshot& session, const std::string& promptId,
               std::shared_ptr<JumpStore> store, Checks checks, Pause pause);

} // namespace torvel::AskJumpCollapse
