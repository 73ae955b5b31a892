#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// Where a Codex card runs, read from the card itself once hooks have stamped it.
namespace CodexTerminalRule {

// A Codex card whose terminal runs on this machine: not remote, not the desktop app's own
// session. A terminal hook decides it for good; until one arrives the card's bundle and key do.
bool isLocalCodexTerminalCard(const SessionSnapshot& session, std::string_view key);

// A local terminal card whose thread the managed app-server daemon hosts: its hooks come through
// a terminal client, but that client's coordinates are not the card's.
bool isDaemonHostedCard(const SessionSnapshot& session, std::string_view key);

// The thread whose writer lock a file path names ("…/thread-writer-locks/<thread>.lock"); the
// path is compared as written.
std::optional<std::string> writerLockThreadId(std::string_view path);

} // namespace CodexTerminalRule

} // namespace torvel
