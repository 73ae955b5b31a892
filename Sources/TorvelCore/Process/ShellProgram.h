#pragma once

#include "TorvelCore/Process/AncestryEntry.h"

#include <functional>
#include <set>
#include <string>

// Command shells: they run an agent's hook command lines, and a user's terminal, but are never
// the agent itself.
namespace torvel::ShellProgram {

// The shells' executable names, lower case.
const std::set<std::string, std::less<>>& names();

// The process is a shell, by its executable's name (a packager's wrapper read as the program it
// wraps, busybox by the applet it runs as), else by the kernel's command name when its executable
// cannot be read. A process known by neither is not taken for a shell.
bool isShell(const AncestryEntry& entry);

} // namespace torvel::ShellProgram
