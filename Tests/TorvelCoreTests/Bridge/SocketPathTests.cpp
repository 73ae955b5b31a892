/*
 * Checks the rule that picks the socket path and, apart from it, the byte limit a path has to
 * meet. The first two tests pass their input in as values, while the last one changes the real
 * process environment and puts the old value back at the end.
 */
#include "TorvelCore/Bridge/SocketPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <unistd.h>

using namespace torvel;

TEST(SocketPath, takesTheVariableUnchangedElseThePerUserDefault) {
    const std::string perUser = "/tmp/torvel-" + std::to_string(::getuid()) + ".sock";
    // Well past the 103 bytes that still fit, yet resolve returns it whole: it neither shortens
    // nor rejects a path, so length is a separate question for fitsSunPath.
    const std::string tooLong(200, 'x');
    struct Case {
        SocketPath::Environment environment;
        std::string expected;
    };
    const Case cases[] = {
        {{}, perUser},
        {{{"HOME", "/home/ana"}, {"TORVEL_SOCKET_PATHX", "/nope"}}, perUser},
        {{{"TORVEL_SOCKET_PATH", "/run/user/1000/t.sock"}}, "/run/user/1000/t.sock"},
        {{{"TORVEL_SOCKET_PATH", ""}}, ""},
        {{{"TORVEL_SOCKET_PATH", " relative.sock "}}, " relative.sock "},
        {{{"TORVEL_SOCKET_PATH", tooLong}}, tooLong},
    };
    for (const auto& c : cases) EXPECT_EQ(SocketPath::resolve(c.environment), c.expected);
}

TEST(SocketPath, fitsSunPathCountsUTF8Bytes) {
    struct Case {
        std::string path;
        bool fits;
    };
    const Case cases[] = {
        {std::string(103, 'a'), true},
        {std::string(104, 'a'), false},
        {std::string(101, 'a').append("\u00E9"), true},   // 103 bytes
        {std::string(102, 'a').append("\u00E9"), false},  // 104 bytes, 103 characters
        {"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(SocketPath::fitsSunPath(c.path), c.fits) << c.path.size();
}

TEST(SocketPath, pathReadsTheProcessEnvironment) {
    const char* saved = std::getenv("TORVEL_SOCKET_PATH");
    // Copied before the first setenv, because the pointer from getenv may stop being valid once
    // the environment changes.
    const std::optional<std::string> savedValue = saved ? std::optional<std::string>(saved) : std::nullopt;

    ::setenv("TORVEL_SOCKET_PATH", "/tmp/h3-socket-test.sock", 1);
    // EXPECT rather than ASSERT, so a mismatch still reaches the restore below.
    EXPECT_EQ(SocketPath::path(), "/tmp/h3-socket-test.sock");
    ::unsetenv("TORVEL_SOCKET_PATH");
    EXPECT_EQ(SocketPath::path(), "/tmp/torvel-" + std::to_string(::getuid()) + ".sock");

    // A variable that was unset at the start needs no restore, since unsetenv has already left it
    // so.
    if (savedValue) ::setenv("TORVEL_SOCKET_PATH", savedValue->c_str(), 1);
}
