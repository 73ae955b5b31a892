#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where a session runs, as the card's badge names it. Linux has no application bundles, so the
// badge's icon comes from the desktop's icon theme for the terminals and agent apps it knows by
// name; for any other the badge shows the name alone.
namespace torvel::TerminalBadge {

// The desktop app of an agent that runs in an app of its own, for a session that names no host.
std::optional<std::string> sourceAppName(std::string_view source);

// The terminal or app whose icon the badge shows: the session's host when it names one, else its
// agent's own app, else the terminal program it reported.
std::optional<std::string> iconTerminal(const SessionSnapshot& session);

// Names under which the desktop keeps that terminal's launcher entry and icon, best first; none
// for a terminal the app does not know.
std::vector<std::string> desktopIconNames(std::string_view terminal);

} // namespace torvel::TerminalBadge
