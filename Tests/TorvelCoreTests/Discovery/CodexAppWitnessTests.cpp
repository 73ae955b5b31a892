/*
 * Checks how a Codex process is judged to belong to the desktop app or not, using made-up process
 * tables instead of the running system. Path rules find the bundle, the verdict climbs the parent
 * chain from there, and the stamp writes the outcome onto a session card. Layouts are passed in
 * explicitly because the default ones match nothing on this platform, which the tests also check.
 */
#include "TorvelCore/Discovery/CodexAppWitness.h"

#include "TorvelCore/Support/TorvelClock.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace torvel;
using namespace torvel::CodexAppWitnessRules;

namespace {

// A made-up bundle shape: the Codex executable in "<bundle>.app/lib/codex", the app's own in
// "<bundle>.app/bin".
const BundleLayouts layouts{{{"lib", "codex"}, "bin"}};

// Each table answers one question about a process, and a process id missing from a table means
// that the fact is unknown or false.
struct FakeProcesses {
    std::map<std::int32_t, std::string> paths;
    std::map<std::int32_t, std::int32_t> parents;
    std::set<std::int32_t> appServerChildren;
    std::set<std::int32_t> live;

    // The callbacks capture `this`, so the fake must outlive the facts it returns and must not be
    // moved meanwhile. Later changes to the tables show through.
    ProcessFacts facts() const {
        ProcessFacts facts;
        // An absent entry and an empty path are different answers: process 99 has no entry and is
        // undetermined, while process 70 has an empty path and is judged not the app.
        facts.executablePath = [this](std::int32_t pid) -> std::optional<std::string> {
            const auto found = paths.find(pid);
            return found == paths.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        facts.liveParentPid = [this](std::int32_t pid) -> std::optional<std::int32_t> {
            const auto found = parents.find(pid);
            return found == parents.end() ? std::nullopt : std::optional<std::int32_t>(found->second);
        };
        facts.isOwnAppServerChild = [this](std::int32_t pid) { return appServerChildren.contains(pid); };
        // Looks at the process id only and ignores the rest of the identity, which is why the
        // tests can leave that part empty.
        facts.isLive = [this](const ProcessIdentity& identity) { return live.contains(identity.pid); };
        return facts;
    }
};

} // namespace

TEST(CodexAppWitness, findsTheBundleOnlyInAKnownLayoutAndNoneOnThisPlatform) {
    EXPECT_EQ(codexAppOuterBundle("/opt/Codex.app/lib/codex", layouts), "/opt/Codex.app");
    EXPECT_EQ(codexAppOuterBundle("/opt/CODEX.APP/LIB/CODEX", layouts), "/opt/CODEX.APP") << "compared lower-cased";
    EXPECT_EQ(codexAppOuterBundle("/opt/Codex.app/lib/other", layouts), std::nullopt) << "must end in /codex";
    EXPECT_EQ(codexAppOuterBundle("/opt/.app/lib/codex", layouts), std::nullopt) << "a bare .app is no bundle";
    // The layout must follow the bundle folder directly; the extra "x" folder breaks the match.
    EXPECT_EQ(codexAppOuterBundle("/opt/Codex.app/x/lib/codex", layouts), std::nullopt);
    EXPECT_TRUE(isCodexAppBundleExecutablePath("/Apps/ChatGPT.app/lib/codex", layouts));
    // The layout fits here just as in the line above, so the bundle's name decides as well.
    EXPECT_FALSE(isCodexAppBundleExecutablePath("/Apps/Editor.app/lib/codex", layouts));
    // Comes back lower-cased, unlike the bundle path, and ends in a slash, so that a folder such
    // as "binary" cannot match as a prefix.
    EXPECT_EQ(codexAppMainExecutablePrefix("/opt/Codex.app/lib/codex", layouts), "/opt/codex.app/bin/");
    // The desktop app has no build here: no executable lies in its bundle.
    EXPECT_EQ(codexAppOuterBundle("/opt/Codex.app/lib/codex"), std::nullopt);
    EXPECT_FALSE(isCodexAppBundleExecutablePath("/opt/Codex.app/lib/codex"));
}

TEST(CodexAppWitness, theVerdictWalksUpToTheAppsMainExecutable) {
    FakeProcesses processes;
    processes.paths = {{10, "/opt/Codex.app/bin/Codex"}, {20, "/opt/Codex.app/lib/codex"},
                       {30, "/opt/Codex.app/lib/codex"}, {31, "/usr/bin/bash"},
                       {40, "/usr/bin/codex"},            {50, "/opt/Codex.app/lib/codex"},
                       {60, "/opt/Codex.app/lib/codex"},  {61, "/usr/bin/bash"},
                       {62, "/usr/bin/tmux"},             {70, ""}};
    // Three walks: 20 reaches 10, whose path lies under the app's "bin" folder; 30 goes through a
    // shell to process 1 without meeting the app; 60 climbs to 61 and 62, which point at each
    // other, so the walk has to end by itself.
    processes.parents = {{20, 10}, {30, 31}, {31, 1}, {60, 61}, {61, 62}, {62, 61}};
    processes.appServerChildren = {80};
    processes.paths[80] = "/opt/Codex.app/lib/codex";
    const ProcessFacts facts = processes.facts();
    struct Case {
        std::optional<std::int32_t> pid;
        CodexAppWitness verdict;
        const char* why;
    };
    // Undetermined is kept apart from not the app: it is the answer when a needed fact is missing,
    // whereas a finished walk without the app, or a path outside the bundle, settles the matter.
    const Case cases[] = {
        {20, CodexAppWitness::app, "the app started it"},
        {30, CodexAppWitness::notApp, "started from a terminal, the walk reaches pid 1"},
        {40, CodexAppWitness::notApp, "outside the bundle"},
        {50, CodexAppWitness::undetermined, "no live parent to look at"},
        {60, CodexAppWitness::notApp, "a loop in the ancestry"},
        {70, CodexAppWitness::notApp, "an empty path"},
        {80, CodexAppWitness::undetermined, "one of this app's own app-server children"},
        {99, CodexAppWitness::undetermined, "its path cannot be read"},
        {0, CodexAppWitness::undetermined, "no process"},
        {std::nullopt, CodexAppWitness::undetermined, "no process"},
    };
    for (const Case& c : cases) EXPECT_EQ(codexAppWitnessVerdict(c.pid, facts, layouts), c.verdict) << c.why;
    // Process 30 passes here although its verdict above is not the app, because only its own path
    // and the app-server exclusion count.
    EXPECT_TRUE(codexProcessLooksLikeTheApp(30, facts, layouts)) << "the look-alike takes no walk";
    // Has the same path as process 30, so its entry among the app-server children makes the
    // difference.
    EXPECT_FALSE(codexProcessLooksLikeTheApp(80, facts, layouts));
    EXPECT_FALSE(codexProcessLooksLikeTheApp(40, facts, layouts));
    EXPECT_EQ(codexAppWitnessVerdict(20, facts), CodexAppWitness::notApp) << "no layout here";
}

TEST(CodexAppWitness, aGuessedStampFollowsItsProcessAndAHookMadeBundleStays) {
    FakeProcesses processes;
    processes.paths = {{10, "/opt/Codex.app/bin/Codex"}, {20, "/opt/Codex.app/lib/codex"}, {30, "/usr/bin/codex"}};
    processes.parents = {{20, 10}, {30, 31}};
    processes.live = {20, 30};
    const ProcessFacts facts = processes.facts();
    SessionSnapshot card(TimePoint{}, TorvelClock::system());
    card.source = "codex";

    // The return value tells whether the card changed: the first call sets the bundle and marks it
    // as a guess, and repeating it with the same process reports no change.
    EXPECT_TRUE(stampCodexAppBundleFromOwningProcess(card, ProcessIdentity{20, {}}, facts, layouts));
    EXPECT_EQ(card.termBundleId, "com.openai.codex");
    EXPECT_TRUE(card.codexAppBundleIsProcessGuess);
    EXPECT_FALSE(stampCodexAppBundleFromOwningProcess(card, ProcessIdentity{20, {}}, facts, layouts)) << "it holds";

    // Each variation starts from a copy of the stamped card, so one outcome cannot affect the
    // next.
    SessionSnapshot ended = card;
    // Process 21 is not in the live set, so the guess is withdrawn along with its mark.
    EXPECT_TRUE(stampCodexAppBundleFromOwningProcess(ended, ProcessIdentity{21, {}}, facts, layouts));
    EXPECT_EQ(ended.termBundleId, std::nullopt) << "its process is gone";
    EXPECT_FALSE(ended.codexAppBundleIsProcessGuess);

    SessionSnapshot terminal = card;
    EXPECT_TRUE(stampCodexAppBundleFromOwningProcess(terminal, ProcessIdentity{30, {}}, facts, layouts));
    EXPECT_EQ(terminal.termBundleId, std::nullopt) << "the verdict says it is not the app";

    SessionSnapshot hooked = card;
    // With the guess mark off, the bundle counts as known from elsewhere, so even a missing
    // process does not clear it.
    hooked.codexAppBundleIsProcessGuess = false;
    EXPECT_FALSE(stampCodexAppBundleFromOwningProcess(hooked, std::nullopt, facts, layouts));
    EXPECT_EQ(hooked.termBundleId, "com.openai.codex");

    SessionSnapshot claude(TimePoint{}, TorvelClock::system());
    claude.source = "claude";
    // Process 20 would earn the stamp on a Codex card; the card's source alone prevents it.
    EXPECT_FALSE(stampCodexAppBundleFromOwningProcess(claude, ProcessIdentity{20, {}}, facts, layouts));
}
