#pragma once

#include <string>
#include <string_view>

namespace torvel::testing {

// What the real app's log says, for the tests that drive it from outside.

// How many times `text` stands in the log.
inline int timesLogged(const std::string& log, std::string_view text) {
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
}

// The hook server takes connections: its socket file exists a moment before it listens, and a
// bridge that connects in that moment is turned away.
inline bool hookServerListens(const std::string& log) { return log.find("HookServer listening on ") != std::string::npos; }

} // namespace torvel::testing
