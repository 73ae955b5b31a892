#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>

namespace torvel {

// Asks the host about a session's terminal; may block, so callers off the main thread ask it.
using TerminalProbe = std::function<bool(const SessionSnapshot& session)>;

} // namespace torvel
