/*
 * Checks how a jump from a session card reaches a desktop app, either through a deep link or by
 * raising the app by its bundle id. The tests build a SessionSnapshot, describe the machine in an
 * Apps object, and pass the TerminalHost from its host() to the step under test. Two kinds of "no"
 * are kept apart: nullopt means the step does not claim the card, while a failed outcome means it
 * claimed the card and nothing could act. The wait for a Claude launch outlives the jump that
 * starts it, so its test disarms it at the end of each case.
 */
#include "Torvel/Jump/AppCardClaims.h"

#include "Torvel/Jump/ClaudeLaunchWait.h"
#include "Torvel/Jump/TerminalActivator.h"

#include <gtest/gtest.h>

#include <map>

using namespace torvel;
using namespace torvel::TerminalActivator;

namespace {

const TimePoint kStarted = TimePoint(std::chrono::seconds(1'700'000'000));
// The upper-case letters make case handling visible: the Claude chat link comes out in lower case,
// while the Codex thread link keeps the id as it was given.
const std::string kThread = "0B6C2F6E-5E44-4A8E-9C2B-1D0A6F3E9A10";
const std::string kParent = "7f1e4c2a-90ab-4cde-8f01-23456789abcd";

// A machine where the apps that can be raised by id and the deep links that have a handler are
// set by each case; everything done is written down.
struct Apps {
    std::set<std::string> raisable;
    std::set<std::string> linkSchemes;
    // Unset and empty differ: unset makes the host answer "unavailable", while an empty set is a
    // known answer that nothing runs. Steps that need proof that an app runs treat both as no.
    std::optional<std::set<std::string>> running;
    // 301 is also the cliPid of codexAppCard(), so that card's process counts as live unless a
    // case changes this set.
    std::set<std::int32_t> live{301};
    std::set<std::int32_t> appServerChildren;
    TerminalHost::CodexAppVerdict verdict = TerminalHost::CodexAppVerdict::undecided;
    // Only successful actions are written here, because a refused raise or link returns before the
    // push.
    std::vector<std::string> raised, opened;

    // The callbacks hold a pointer to this Apps and read its sets when called. A host made earlier
    // therefore sees later changes, and the Apps must stay in place for as long as that host can
    // be used.
    TerminalHost host() {
        TerminalHost made;
        made.isLive = [this](const ProcessIdentity& identity) { return live.contains(identity.pid); };
        // One fixed chain, 301 to 300 to 1. The parent of any other pid is unreadable.
        made.parentOf = [](std::int32_t pid) -> std::optional<std::int32_t> {
            if (pid == 301) return 300;
            if (pid == 300) return 1;
            return std::nullopt;
        };
        made.runningClaudeDesktopPIDs = [] { return std::set<std::int32_t>{}; };
        made.activateByBundleId = [this](const std::string& id) {
            if (!raisable.contains(id)) return false;
            raised.push_back(id);
            return true;
        };
        made.openDeepLink = [this](const std::string& url) {
            if (!linkSchemes.contains(url.substr(0, url.find(':')))) return false;
            opened.push_back(url);
            return true;
        };
        made.runningApplications = [this] {
            return running ? RunningApplications::known(*running) : RunningApplications::unavailable();
        };
        made.isCodexAppServerChild = [this](std::int32_t pid) { return appServerChildren.contains(pid); };
        made.codexAppWitnessVerdict = [this](std::int32_t) { return verdict; };
        return made;
    }
};

// The session's clock always answers kStarted, so no time passes for the card during a test.
SessionSnapshot card(std::string source) {
    SessionSnapshot session(kStarted, TorvelClock([] { return kStarted; }));
    session.source = std::move(source);
    session.cwd = "/home/u/work/app";
    return session;
}

// A card with the evidence of belonging to the Codex app: hook provenance, the app's bundle id and
// a live process. The id is padded with a space and a newline, so each test that expects a thread
// link also checks that the id is trimmed.
SessionSnapshot codexAppCard() {
    SessionSnapshot session = card("codex");
    session.codexAppHookProvenance = true;
    session.termBundleId = "com.openai.codex";
    session.providerSessionId = " " + kThread + "\n";
    session.cliPid = 301;
    session.cliStartTime = kStarted;
    return session;
}

} // namespace

TEST(AppCardClaims, linksAreBuiltOnlyFromWellFormedIds) {
    EXPECT_EQ(claudeChatURL("claudechat:" + kThread), "claude://app/chat/0b6c2f6e-5e44-4a8e-9c2b-1d0a6f3e9a10");
    EXPECT_EQ(claudeChatURL("claudechat: " + kParent + " "), "claude://app/chat/" + kParent);
    EXPECT_EQ(claudeChatURL("claudechat:not-a-uuid"), std::nullopt);
    // A valid id without the "claudechat:" prefix is not a chat key, so it gives no link.
    EXPECT_EQ(claudeChatURL(kThread), std::nullopt);
    EXPECT_EQ(claudeChatURL(std::nullopt), std::nullopt);

    SessionSnapshot subThread = codexAppCard();
    // A well-formed parent id wins over the card's own id, so a sub-thread opens its parent
    // thread.
    subThread.codexParentThreadId = kParent;
    EXPECT_EQ(codexThreadURL(subThread), "codex://threads/" + kParent);
    subThread.codexParentThreadId = "parent?";
    // The card's own id keeps its case.
    EXPECT_EQ(codexThreadURL(subThread), "codex://threads/" + kThread);
    // The malformed parent from above is still set. With the card's own id malformed too, there is
    // nothing left to build a link from.
    subThread.providerSessionId = "rollout-7";
    EXPECT_EQ(codexThreadURL(subThread), std::nullopt);
    SessionSnapshot inTerminal = codexAppCard();
    // The ids are still good here; the foreign bundle id alone is enough to refuse the link.
    inTerminal.termBundleId = "org.example.term";
    EXPECT_EQ(codexThreadURL(inTerminal), std::nullopt);
}

TEST(AppCardClaims, claudeDesktopWitnessWalksTheAncestry) {
    const std::set<std::int32_t> desktop{50};
    // Only 999 counts as exited. Its case gives it the app as parent and still expects unreadable,
    // so liveness outranks the ancestry.
    const auto live = [](std::int32_t pid) { return pid != 999; };
    const auto chain = [](std::map<std::int32_t, std::int32_t> parents) {
        // The map is captured by value because the returned function is used after chain() has
        // returned and its parameter is gone.
        return [parents](std::int32_t pid) -> std::optional<std::int32_t> {
            const auto found = parents.find(pid);
            if (found == parents.end()) return std::nullopt;
            return found->second;
        };
    };
    struct Case {
        const char* name;
        std::optional<std::int32_t> pid;
        std::map<std::int32_t, std::int32_t> parents;
        ClaudeDesktopWitness expected;
    };
    // Walking from 70 to 60 to 50 meets the app's pid and gives runs. If the parent of 70 itself
    // can't be read, nothing was learned and the answer is unreadable; once 60 has been reached, a
    // missing parent gives doesNotRun instead. The loop 70, 60, 70 meets neither the app nor an
    // unreadable parent, so the walk has to end by itself.
    const std::vector<Case> cases{
        {"no pid", std::nullopt, {}, ClaudeDesktopWitness::unreadable},
        {"exited pid", 999, {{999, 50}}, ClaudeDesktopWitness::unreadable},
        {"the app itself", 50, {}, ClaudeDesktopWitness::runs},
        {"a grandchild of the app", 70, {{70, 60}, {60, 50}}, ClaudeDesktopWitness::runs},
        {"first parent unreadable", 70, {}, ClaudeDesktopWitness::unreadable},
        {"later parent unreadable", 70, {{70, 60}}, ClaudeDesktopWitness::doesNotRun},
        {"reaches init", 70, {{70, 60}, {60, 1}}, ClaudeDesktopWitness::doesNotRun},
        {"a loop", 70, {{70, 60}, {60, 70}}, ClaudeDesktopWitness::doesNotRun},
    };
    for (const Case& c : cases)
        EXPECT_EQ(claudeDesktopWitness(c.pid, live, desktop, chain(c.parents), 32), c.expected) << c.name;
}

TEST(AppCardClaims, claudeDesktopHostRaisesTheAppOnlyUnderItsRules) {
    SessionSnapshot started = card("claude");
    // The entry point is recognised despite the blanks around it. The last check of this test
    // leaves it out, and the card is then declined even with a witness of runs.
    started.entrypoint = " claude-desktop\n";
    // Replaces the ancestry walk with a fixed answer, so these checks cover only the rules applied
    // to the witness.
    const auto fixed = [](ClaudeDesktopWitness w) { return [w](const SessionSnapshot&) { return w; }; };

    Apps apps;
    apps.raisable = {"com.anthropic.claudefordesktop"};
    EXPECT_EQ(activateClaudeDesktopHost(started, fixed(ClaudeDesktopWitness::runs), apps.host()),
              JumpOutcome::succeeded("claude-desktop"));
    // The app could be raised here, but a process known to run elsewhere makes the step decline
    // rather than fail.
    EXPECT_EQ(activateClaudeDesktopHost(started, fixed(ClaudeDesktopWitness::doesNotRun), apps.host()), std::nullopt);
    // Unreadable: raised only for a card of the app without a tty.
    EXPECT_EQ(activateClaudeDesktopHost(started, fixed(ClaudeDesktopWitness::unreadable), apps.host()), std::nullopt);
    started.termBundleId = "com.anthropic.claudefordesktop";
    // A tty path of blanks counts as no tty.
    started.ttyPath = "  ";
    EXPECT_EQ(activateClaudeDesktopHost(started, fixed(ClaudeDesktopWitness::unreadable), apps.host()),
              JumpOutcome::succeeded("claude-desktop"));
    // Where the app cannot be raised nothing acted.
    Apps none;
    // The step still claims the card here, so the result is a failure and not nullopt.
    EXPECT_EQ(activateClaudeDesktopHost(started, fixed(ClaudeDesktopWitness::runs), none.host()),
              JumpOutcome::failed(JumpFailure::noForegroundClient()));
    SessionSnapshot terminalRun = card("claude");
    EXPECT_EQ(activateClaudeDesktopHost(terminalRun, fixed(ClaudeDesktopWitness::runs), apps.host()), std::nullopt);
}

TEST(AppCardClaims, claudeAppCardsOpenTheChatOrRaiseTheApp) {
    struct Case {
        const char* name;
        std::string source;
        std::optional<std::string> key;
        bool linkHandler;
        bool raisable;
        std::optional<JumpOutcome> expected;
        std::vector<std::string> opened;
    };
    const JumpOutcome nothing = JumpOutcome::failed(JumpFailure::noForegroundClient());
    const std::string chatKey = "claudechat:" + kThread;
    // The cases follow the order of attempts: chat link, then raising the app, then failure. In
    // the malformed and cowork cases a link handler is present, so the empty opened list shows
    // that no link was even tried successfully before the raise.
    const std::vector<Case> cases{
        {"chat link with a handler", "claudechat", chatKey, true, false, JumpOutcome::succeeded("claude-chat-link"),
         {"claude://app/chat/0b6c2f6e-5e44-4a8e-9c2b-1d0a6f3e9a10"}},
        {"no handler: the app is raised", "claudechat", chatKey, false, true, JumpOutcome::succeeded("claude-app"), {}},
        {"malformed chat id", "claudechat", "claudechat:nope", true, true, JumpOutcome::succeeded("claude-app"), {}},
        {"cowork never opens a link", "cowork", chatKey, true, true, JumpOutcome::succeeded("claude-app"), {}},
        {"nothing can act", "claudechat", chatKey, false, false, nothing, {}},
        {"not an app card", "claude", chatKey, true, true, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        Apps apps;
        if (c.linkHandler) apps.linkSchemes = {"claude"};
        if (c.raisable) apps.raisable = {"com.anthropic.claudefordesktop"};
        EXPECT_EQ(activateClaudeAppCard(card(c.source), c.key, apps.host()), c.expected) << c.name;
        // The outcome names the way taken; this list also proves the exact link, with its id in
        // lower case, and that it was opened once.
        EXPECT_EQ(apps.opened, c.opened) << c.name;
    }
}

namespace {

// Launch announcements sent by hand.
class HandLaunchCenter final : public LaunchCenter {
public:
    // Tokens count up from 1 and are not reused, so removing an old token can't remove a newer
    // observer.
    std::optional<std::uint64_t> addObserver(Observer observer) override {
        observers[++last] = std::move(observer);
        return last;
    }
    void removeObserver(std::uint64_t token) override { observers.erase(token); }
    // Walks a copy of the map, since erasing the current entry from the map itself would
    // invalidate the loop's iterator. An observer removed during a round is still called in that
    // round.
    void announce(const std::string& bundleId) {
        const auto now = observers;   // an observer may remove itself
        for (const auto& [token, observer] : now) observer(bundleId);
    }
    std::map<std::uint64_t, Observer> observers;
    std::uint64_t last = 0;
};

} // namespace

TEST(AppCardClaims, aChatOpenedWhileClaudeIsNotRunningRaisesItOnceAfterItsLaunch) {
    const std::string claude = "com.anthropic.claudefordesktop";
    struct Case {
        const char* name;
        // Unset means the running apps are unknown; the jump then waits for a launch, just as it
        // would have no proof that Claude runs.
        std::optional<std::set<std::string>> running;
        std::function<void(HandLaunchCenter&, TerminalHost&)> meanwhile;
        std::vector<std::string> raisedAfter;
    };
    // The first case announces the launch twice and expects one raise, so the wait has to end with
    // the first matching launch. An announcement for another bundle id neither raises Claude nor
    // uses the wait up.
    const std::vector<Case> cases{
        {"launched: raised once", std::nullopt,
         [&](HandLaunchCenter& center, TerminalHost&) {
             center.announce(claude);
             center.announce(claude);
         },
         {claude}},
        {"another app's launch leaves the wait", std::nullopt,
         [](HandLaunchCenter& center, TerminalHost&) { center.announce("org.other.app"); }, {}},
        {"a second app-card jump cancels it", std::nullopt,
         [&](HandLaunchCenter& center, TerminalHost& host) {
             // This jump raises the app directly and drops the pending wait, so the announcement
             // that follows finds no observer and adds no second raise.
             activateClaudeAppCard(card("cowork"), std::nullopt, host);
             center.announce(claude);
         },
         {claude}},   // the cowork jump's own raise, none after the launch
        {"already running: nothing awaited", std::set<std::string>{claude},
         [&](HandLaunchCenter& center, TerminalHost&) { center.announce(claude); }, {}},
    };
    for (const Case& c : cases) {
        Apps apps;
        apps.linkSchemes = {"claude"};
        apps.raisable = {claude};
        apps.running = c.running;
        auto center = std::make_shared<HandLaunchCenter>();
        TerminalHost host = apps.host();
        // The center has to be in the host before the jump, because the jump registers its
        // observer there.
        host.launchCenter = center;
        EXPECT_EQ(activateClaudeAppCard(card("claudechat"), "claudechat:" + kThread, host),
                  JumpOutcome::succeeded("claude-chat-link"))
            << c.name;
        // One observer means a wait is armed. With Claude known to be running there is none, so a
        // later announcement can't raise it.
        EXPECT_EQ(center->observers.size(), c.running ? 0u : 1u) << c.name;
        c.meanwhile(*center, host);
        EXPECT_EQ(apps.raised, c.raisedAfter) << c.name;
        // The case with another app's launch still has its observer registered here. Disarming
        // removes it before this round's Apps, which the host's callbacks point to, goes out of
        // scope.
        disarmClaudeLaunchRaise();
        EXPECT_TRUE(center->observers.empty()) << c.name;
    }
}

TEST(AppCardClaims, codexAppCardsAndTheDesktopFallback) {
    struct Case {
        const char* name;
        std::function<void(SessionSnapshot&, Apps&)> arrange;
        std::optional<JumpOutcome> expected;
    };
    // The first four cases show the order thread link, app window, failure. The last three each
    // set one mark that makes the step decline with nullopt, although a link handler is there.
    const std::vector<Case> cases{
        {"thread link opened", [](SessionSnapshot&, Apps& a) { a.linkSchemes = {"codex"}; },
         JumpOutcome::succeeded("codex-thread")},
        {"no handler: the app window", [](SessionSnapshot&, Apps& a) { a.raisable = {"com.openai.codex"}; },
         JumpOutcome::succeeded("native-app")},
        {"not a thread id: the app window", [](SessionSnapshot& s, Apps& a) {
             s.providerSessionId = "rollout";
             a.linkSchemes = {"codex"};
             a.raisable = {"com.openai.codex"};
         }, JumpOutcome::succeeded("native-app")},
        {"nothing can act", [](SessionSnapshot&, Apps&) {}, JumpOutcome::failed(JumpFailure::noForegroundClient())},
        {"daemon hosted, whatever its value", [](SessionSnapshot& s, Apps& a) {
             // The presence of a value is what counts, so false declines the card as true would.
             s.codexDaemonHosted = false;
             a.linkSchemes = {"codex"};
         }, std::nullopt},
        {"a terminal hook", [](SessionSnapshot& s, Apps& a) {
             s.codexTerminalHook = true;
             a.linkSchemes = {"codex"};
         }, std::nullopt},
        {"a process guess", [](SessionSnapshot& s, Apps& a) {
             s.codexAppBundleIsProcessGuess = true;
             a.linkSchemes = {"codex"};
         }, std::nullopt},
    };
    for (const Case& c : cases) {
        SessionSnapshot session = codexAppCard();
        Apps apps;
        c.arrange(session, apps);
        EXPECT_EQ(activateCodexAppCard(session, apps.host()), c.expected) << c.name;
    }

    // A guessed attribution opens the thread only while the process is live, no app-server child
    // and confirmed as the app's.
    SessionSnapshot guessed = codexAppCard();
    guessed.codexAppBundleIsProcessGuess = true;
    Apps apps;
    apps.linkSchemes = {"codex"};
    // The verdict is still undecided, which is not enough for a guessed attribution, even with a
    // live process and a link handler.
    EXPECT_EQ(openCodexThread(guessed, apps.host()), std::nullopt);
    apps.verdict = TerminalHost::CodexAppVerdict::confirmed;
    EXPECT_EQ(openCodexThread(guessed, apps.host()), JumpOutcome::succeeded("codex-thread"));
    // 301 is the card's own process, and being an app-server child outweighs the confirmed verdict
    // left from the line before.
    apps.appServerChildren = {301};
    EXPECT_EQ(openCodexThread(guessed, apps.host()), std::nullopt);

    // The fallback: any other source; a live Codex unless refuted; an undecided verdict counts.
    Apps plain;
    EXPECT_TRUE(codexDesktopFallbackApplies(card("cursor"), plain.host()));
    SessionSnapshot live = codexAppCard();
    // The card's process 301 is live and the verdict undecided. That is enough for the fallback,
    // whereas opening a thread on a guess needs a confirmed verdict.
    EXPECT_TRUE(codexDesktopFallbackApplies(live, plain.host()));
    plain.verdict = TerminalHost::CodexAppVerdict::refuted;
    EXPECT_FALSE(codexDesktopFallbackApplies(live, plain.host()));
    live.codexTerminalHook = true;
    EXPECT_FALSE(codexDesktopFallbackApplies(live, plain.host()));
}

TEST(AppCardClaims, theSourcesOwnAppStandsInOnlyWhenItIsKnownToRun) {
    SessionSnapshot cursor = card("cursor");
    Apps apps;
    apps.raisable = {"com.todesktop.230313mzl4w4u92"};
    // Unavailable is not "running": on Linux this step raises nothing.
    EXPECT_EQ(activateSourceNativeApp(cursor, apps.host()), std::nullopt);
    // Now the list is known and empty, which declines the step just as an unavailable list does.
    apps.running = std::set<std::string>{};
    EXPECT_EQ(activateSourceNativeApp(cursor, apps.host()), std::nullopt);
    apps.running = std::set<std::string>{"com.todesktop.230313mzl4w4u92"};
    EXPECT_EQ(activateSourceNativeApp(cursor, apps.host()), JumpOutcome::succeeded("source-native-app"));
    // The Claude source is declined; only Cursor's bundle id is listed as running and raisable
    // here.
    EXPECT_EQ(activateSourceNativeApp(card("claude"), apps.host()), std::nullopt);
    EXPECT_EQ(sourceToNativeAppBundleId("codybuddycn"), "com.tencent.codebuddy.cn");
}
