/*
 * Copies the environ block into a map, splitting each entry at its first equals sign, so "A=b=c"
 * gives A the value "b=c"; entries with no equals sign or no name are left out.
 */
#include "TorvelCore/Process/ProcessEnvironment.h"

#include <string_view>
#include <unistd.h>

extern char** environ;

namespace torvel::ProcessEnvironment {

std::map<std::string, std::string> current() {
    std::map<std::string, std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        environment.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }
    return environment;
}

} // namespace torvel::ProcessEnvironment
