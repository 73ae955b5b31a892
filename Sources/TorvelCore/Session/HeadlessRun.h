#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

// A session a script drives without a terminal: a Claude Code session started through an SDK
// entry point, or a `codex exec` run.
namespace torvel::HeadlessRun {

bool isHeadless(const SessionSnapshot& session);

} // namespace torvel::HeadlessRun
