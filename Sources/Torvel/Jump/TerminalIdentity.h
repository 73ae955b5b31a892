#pragma once

#include "Torvel/Platform/Desktop/DesktopWindow.h"
#include "TorvelCore/Process/ProcessIdentity.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel::TerminalIdentity {

using ParentOf = std::function<std::optional<std::int32_t>(std::int32_t pid)>;

// The terminal names the jumps know, by the class part of a window's WM_CLASS: "XTerm" is
// "xterm", "kitty" is "kitty", "org.wezfurlong.wezterm" is "WezTerm". None for any other class.
std::optional<std::string> terminalName(const std::string& windowClass);

// Of the windows one process owns (one server process may show many), the one whose title holds
// the folder's name, else the topmost. `windows` is in stacking order, topmost last.
std::optional<DesktopWindow> preferredWindow(const std::vector<DesktopWindow>& windows, std::int32_t pid,
                                             const std::optional<std::string>& cwd);

// The window of the first process from `start` up its ancestry (`start` included) that owns a
// window: the terminal that shows the process. Walks at most 32 processes, stops at pid 1 and
// at a loop.
std::optional<DesktopWindow> windowOfNearestAncestor(std::int32_t start, const std::vector<DesktopWindow>& windows,
                                                     const ParentOf& parentOf, const std::optional<std::string>& cwd);

// The same from a card's agent process, but only while that pid is still the card's process
// (its start time): a reused pid belongs to someone else.
std::optional<DesktopWindow> trustedTerminalWindow(const ProcessIdentity& agent,
                                                   const std::function<bool(const ProcessIdentity&)>& isLive,
                                                   const std::vector<DesktopWindow>& windows,
                                                   const ParentOf& parentOf, const std::optional<std::string>& cwd);

} // namespace torvel::TerminalIdentity
