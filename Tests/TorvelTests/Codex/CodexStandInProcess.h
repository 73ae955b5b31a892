#pragma once

#include <cstring>
#include <string_view>

#include <unistd.h>

namespace torvel::testing {

// The test program linked under the name `codex` plays a Codex session that runs one
// `codex exec` of itself; both wait until the test ends them, a minute at most.
inline bool isCodexStandIn(const char* program) {
    const std::string_view path(program);
    const std::size_t slash = path.rfind('/');
    return path.substr(slash == std::string_view::npos ? 0 : slash + 1) == "codex";
}

inline int runCodexStandIn(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "exec") != 0) {
        if (::fork() == 0) {
            char exec[] = "exec";
            char task[] = "fold test";
            char* arguments[] = {argv[0], exec, task, nullptr};
            ::execv(argv[0], arguments);
            ::_exit(127);
        }
    }
    ::sleep(60);
    return 0;
}

} // namespace torvel::testing
