#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class QDBusConnection;

namespace torvel {

// `Torvel intents count|list|open ID|next [STATE]`: the intents for the terminal, as a client of
// the running app's D-Bus service. It never starts the app.
namespace IntentsCommandLine {

inline constexpr int exitOK = 0;
inline constexpr int exitFailed = 1;        // the app answered with an error
inline constexpr int exitUsage = 64;        // the arguments are not a command
inline constexpr int exitUnavailable = 69;  // no app on the bus

// The arguments after "intents"; prints to `out` and `errors`.
int run(const std::vector<std::string>& arguments, const QDBusConnection& bus, std::ostream& out,
        std::ostream& errors);

// `Torvel intents ...` from `main`, before anything of the app starts: its own QCoreApplication
// and the session bus.
int main(int argc, char** argv);

} // namespace IntentsCommandLine

} // namespace torvel
