#pragma once

#include <string>
#include <string_view>
#include <vector>

// Cline's command-line agent is one native program (npm's launcher only starts it): the terminal
// interface runs a session itself until it finds the hub the program also runs, then hands its
// sessions to that hub, which outlives every terminal that used it.
namespace torvel::ClineProgram {

inline constexpr std::string_view hubDaemonArgument = "--cline-hub-daemon";

// The program by its file name, which it keeps wherever it is installed: npm's package caches it
// as "bin/.cline" beside the launcher, its platform package ships it as "bin/cline".
bool isProgramPath(std::string_view executablePath);

// The program running as the hub.
bool isHubDaemon(const std::vector<std::string>& arguments);

} // namespace torvel::ClineProgram
