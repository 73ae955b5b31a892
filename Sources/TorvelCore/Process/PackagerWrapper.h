#pragma once

#include <string>
#include <string_view>

// A packager that wraps a program (makeWrapper's form: "bin/NAME" becomes a script that execs the
// program, moved beside it as "bin/.NAME-wrapped") leaves the running process, or the script node
// runs, with the hidden name; it is still the program NAME.
namespace torvel::PackagerWrapper {

// The path with every component of the form ".NAME-wrapped" read as "NAME"; a component ends at
// a slash, a blank (a path followed by its arguments) or the end. Other paths come back unchanged.
std::string unwrappedPath(std::string_view path);

} // namespace torvel::PackagerWrapper
