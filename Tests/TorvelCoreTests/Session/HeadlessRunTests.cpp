#include "TorvelCore/Session/HeadlessRun.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(HeadlessRunTest, knowsSdkEntryPointsAndCodexExecRuns) {
    struct Case {
        const char* source;
        std::optional<std::string> entrypoint;
        std::optional<std::string> originator;
        bool headless;
    };
    const Case cases[] = {
        {"claude", " sdk-ts\n", std::nullopt, true},
        {"claude", "sdk-py", std::nullopt, true},
        {"claude", "sdk-cli", std::nullopt, true},
        {"claude", "cli", std::nullopt, false},
        {"codex", std::nullopt, " codex_exec ", true},
        {"codex", std::nullopt, "codex_cli_rs", false},
        {"gemini", std::nullopt, "codex_exec", false},
        {"claude", std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SessionSnapshot session(std::nullopt, TorvelClock([] { return timePointFromSecondsSince1970(0); }));
        session.source = c.source;
        session.entrypoint = c.entrypoint;
        session.codexOriginator = c.originator;
        EXPECT_EQ(HeadlessRun::isHeadless(session), c.headless)
            << c.source << " " << c.entrypoint.value_or("-") << " " << c.originator.value_or("-");
    }
}

} // namespace
} // namespace torvel
