/*
 * Checks how CodexHookProvenance tells where a Codex process runs, from its ancestry: a list of
 * process ids and executable paths that starts at the bottom and goes up through the parents.
 * appRunsTrackedHost looks for the desktop app's executable above a bundled Codex, and classify
 * adds the process's arguments to that to choose between app and terminal. isDaemonHosted looks
 * for the managed daemon from the tracked process upwards, by path first and by arguments where
 * the path does not settle it.
 */
#include "TorvelCore/Codex/CodexHookProvenance.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using torvel::AncestryEntry;
using torvel::HookHost;
namespace Provenance = torvel::CodexHookProvenance;

namespace {

using Ancestry = std::vector<AncestryEntry>;
using Argv = std::vector<std::string>;

// This path and the next share the outer bundle Codex.app, one under Contents/Resources and the
// other under Contents/MacOS. The cases rely on that pairing.
constexpr const char* appCli = "/Applications/Codex.app/Contents/Resources/codex-cli/bin/codex";
constexpr const char* appMain = "/Applications/Codex.app/Contents/MacOS/Codex";
constexpr const char* daemonBinary = "/home/dev/.codex/packages/app-server-daemon/1.2.0/bin/codex-daemon";

} // namespace

TEST(CodexHookProvenance, recognisesTheManagedDaemonPackage) {
    struct Case {
        const char* path;
        bool inPackage;
    };
    // The folders packages and app-server-daemon must follow each other directly, in any letter
    // case, once the path is normalised. So packages/x/../app-server-daemon matches, as x/..
    // cancels out, while packages/other/app-server-daemon does not.
    const std::vector<Case> cases = {
        {daemonBinary, true},
        {"/home/dev/.codex/Packages/App-Server-Daemon/codex", true},
        {"/home/dev/.codex/packages/x/../app-server-daemon/codex", true},
        {"/home/dev/.codex/packages//app-server-daemon", true},
        {"/home/dev/.codex/packages/other/app-server-daemon/codex", false},
        {"/home/dev/.codex/app-server-daemon/packages/codex", false},
        {"/home/dev/packages-app-server-daemon/codex", false},
        {"", false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(Provenance::isManagedDaemonPackage(testCase.path), testCase.inPackage) << testCase.path;
    }
}

TEST(CodexHookProvenance, classifiesACodexTheAppStartedFromItsOwnBundle) {
    struct Case {
        const char* name;
        Ancestry ancestry;
        std::optional<Argv> trackedArguments;
        // The two answers differ in two rows. With the daemon flag, or with arguments that cannot
        // be read, the app does run the process and the host is still terminal, so app is given
        // only when the arguments are known and lack the flag.
        bool appRunsHost;
        HookHost host;
    };
    const Argv plain = {"codex", "app-server"};
    // The tracked process is 20 in each row, and only entries after it count as its ancestors. For
    // a Codex inside Helper.app the outermost bundle, Codex.app, decides: its own executable in
    // Contents/MacOS must be above. The helper's executable does not do, since seen from Codex.app
    // it lies under Contents/Resources.
    const std::vector<Case> cases = {
        {"bundled cli under the app", {{10, "/bin/zsh"}, {20, appCli}, {30, appMain}}, plain, true, HookHost::app},
        {"the managed daemon flag makes it a terminal host",
         {{20, appCli}, {30, appMain}}, Argv{"codex", "app-server", "--managed-daemon"}, true, HookHost::terminal},
        {"unreadable arguments", {{20, appCli}, {30, appMain}}, std::nullopt, true, HookHost::terminal},
        {"the same cli started from a terminal", {{20, appCli}, {30, "/usr/bin/zsh"}}, plain, false,
         HookHost::terminal},
        {"the app's executable below the tracked process does not count", {{30, appMain}, {20, appCli}}, plain,
         false, HookHost::terminal},
        {"the tracked process is not on the chain", {{21, appCli}, {30, appMain}}, plain, false, HookHost::terminal},
        {"the tracked process has no path", {{20, std::nullopt}, {30, appMain}}, plain, false, HookHost::terminal},
        {"codex directly in resources, letter case ignored",
         {{20, "/Applications/Codex.app/contents/RESOURCES/Codex"}, {30, "/applications/codex.app/contents/macos/x"}},
         plain, true, HookHost::app},
        {"codex in a helper app inside resources",
         {{20, "/Applications/Codex.app/Contents/Resources/codex-cli/Helper.app/Contents/MacOS/codex"},
          {30, appMain}},
         plain, true, HookHost::app},
        {"the outermost bundle must run the parent, not the helper",
         {{20, "/Applications/Codex.app/Contents/Resources/codex-cli/Helper.app/Contents/MacOS/codex"},
          {30, "/Applications/Codex.app/Contents/Resources/codex-cli/Helper.app/Contents/MacOS/Helper"}},
         plain, false, HookHost::terminal},
        {"an unexpected layout inside resources", {{20, "/Applications/Codex.app/Contents/Resources/x/codex"},
                                                   {30, appMain}},
         plain, false, HookHost::terminal},
        {"another app's bundle", {{20, appCli}, {30, "/Applications/Other.app/Contents/MacOS/Other"}}, plain, false,
         HookHost::terminal},
        {"a folder merely named .app is too short to be a bundle",
         {{20, "/x/.app/Contents/Resources/codex"}, {30, "/x/.app/Contents/MacOS/y"}}, plain, false,
         HookHost::terminal},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(Provenance::appRunsTrackedHost(20, testCase.ancestry), testCase.appRunsHost) << testCase.name;
        EXPECT_EQ(Provenance::classify(20, testCase.ancestry, testCase.trackedArguments), testCase.host)
            << testCase.name;
    }
}

TEST(CodexHookProvenance, findsTheManagedDaemonAtOrAboveTheTrackedProcess) {
    struct Case {
        const char* name;
        std::int32_t tracked;
        Ancestry ancestry;
        bool hosted;
        std::vector<std::int32_t> asked;   // processes whose arguments were read, in order
    };
    // 40 runs the daemon's arguments, 41 an interactive codex.
    const std::map<std::int32_t, Argv> table = {
        {40, {"/usr/local/bin/codex", "app-server", "--managed-daemon"}},
        {41, {"/usr/local/bin/codex"}},
    };
    // Arguments are read only for an executable named codex, in any letter case, and only while
    // the answer is open. In the second row 20 is asked first and gives nothing, then 40 turns out
    // to be the daemon. Where the tracked process is missing from the chain, or the daemon is
    // below it, nothing is asked at all.
    const std::vector<Case> cases = {
        {"the daemon package needs no arguments", 20, {{20, "/usr/local/bin/codex-tui"}, {30, daemonBinary}}, true, {}},
        {"a codex running as the daemon", 20, {{20, "/usr/local/bin/codex"}, {40, "/usr/local/bin/codex"}}, true,
         {20, 40}},
        {"the tracked process itself is the daemon", 40, {{40, "/usr/local/bin/CODEX"}}, true, {40}},
        {"an interactive codex", 20, {{20, "/usr/bin/bash"}, {41, "/usr/local/bin/codex"}}, false, {41}},
        {"only codex executables are asked", 20, {{20, "/usr/bin/node"}, {40, "/usr/bin/node"}}, false, {}},
        {"the daemon below the tracked process does not count", 20,
         {{30, daemonBinary}, {40, "/usr/local/bin/codex"}, {20, "/usr/bin/bash"}}, false, {}},
        {"the tracked process is not on the chain", 20, {{40, "/usr/local/bin/codex"}, {30, daemonBinary}}, false, {}},
        {"entries without a path are passed over", 20, {{20, std::nullopt}, {30, std::nullopt}, {40, "/x/codex"}}, true,
         {40}},
    };
    for (const Case& testCase : cases) {
        // Fresh for each case, as the reader below adds to it by reference.
        std::vector<std::int32_t> asked;
        const Provenance::ArgumentReader reader = [&](std::int32_t pid) -> std::optional<Argv> {
            // Noted before the lookup, so that a read that gives nothing is recorded too.
            asked.push_back(pid);
            const auto found = table.find(pid);
            if (found == table.end()) return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(Provenance::isDaemonHosted(testCase.tracked, testCase.ancestry, reader), testCase.hosted) << testCase.name;
        // Comparing the whole list also catches needless reads, repeated ones and a changed order,
        // which the answer alone would not show.
        EXPECT_EQ(asked, testCase.asked) << testCase.name;
    }
}
