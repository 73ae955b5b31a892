/*
 * Picks the hook socket's path from an environment map; `path` builds that map from the process's
 * own variables, so `resolve` itself depends only on its argument and the user id.
 */
#include "TorvelCore/Bridge/SocketPath.h"

#include <unistd.h>

extern char** environ;

namespace torvel::SocketPath {

namespace {

Environment processEnvironment() {
    Environment environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const std::size_t equals = text.find('=');
        // Entries without '=' are skipped. The split is at the first '=', so "A=b=c" yields "b=c",
        // and `emplace` keeps the first of two equal names.
        if (equals == std::string_view::npos) continue;
        environment.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }
    return environment;
}

} // namespace

bool fitsSunPath(std::string_view path) { return path.size() <= maximumPathBytes; }

std::string resolve(const Environment& environment) {
    if (const auto found = environment.find("TORVEL_SOCKET_PATH"); found != environment.end()) return found->second;
    return "/tmp/torvel-" + std::to_string(::getuid()) + ".sock";
}

std::string path() { return resolve(processEnvironment()); }

} // namespace torvel::SocketPath
