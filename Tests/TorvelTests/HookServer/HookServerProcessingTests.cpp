/*
 * Checks what HookServer does with a hook request on its way from the socket to the store. The
 * first tests call its static functions on tables of cases; the later ones start a server and send
 * raw requests through its local socket or a remote host's endpoint. RecordingHookIntake takes the
 * store's place, and its lists of events, asks, disconnects and diagnostic entries show which way
 * a request went. A held ask stays open until it is answered or its client hangs up, so those
 * tests run the event loop while they wait.
 */
#include "Support/EventLoop.h"
#include "Torvel/HookServer/HookServer.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "TorvelTests/HookServer/RawHookClient.h"
#include "TorvelTests/HookServer/RecordingHookIntake.h"
#include "Torvel/Settings/SettingsManager.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>

namespace torvel {
namespace {

using testing::HookServerTestEnvironment;
using testing::RawHookClient;
using testing::RecordingHookIntake;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;
using Kind = RecordingHookIntake::HeldAsk::Kind;

// Bad JSON marks the test as failed but still yields a valid event, so the caller goes on to its
// other cases, where dereferencing an empty optional would be undefined.
HookEvent parsed(const std::string& json) {
    std::optional<HookEvent> event = HookEvent::make(json);
    EXPECT_TRUE(event) << json;
    return event ? *event : *HookEvent::make(R"({"hook_event_name":"Unparsed"})");
}

// A filter is split at commas, its parts are trimmed and blank ones dropped. With no part left
// everything passes; otherwise the folder or one of the workspace roots has to match a part, in
// the same letter case. `proj-a, proj-b` lets /home/u/proj-b through by its second part.
TEST(HookServerProcessing, remoteFolderFilterShowsWhatMatchesAndEverythingWhenBlank) {
    using Roots = std::optional<std::vector<std::string>>;
    struct Case {
        std::optional<std::string> cwd;
        Roots roots;
        std::string filter;
        bool passes;
    };
    // An event with no folder passes a blank filter but not a filled one, as there is nothing to
    // match. Empty strings for the folder or a root match nothing either.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "", true},
        {"/home/u/other", std::nullopt, " , ,\t,", true},
        {"/home/u/proj-a/src", std::nullopt, "proj-a", true},
        {"/home/u/proj-b", std::nullopt, "proj-a, proj-b", true},
        {"/home/u/other", std::nullopt, "proj-a", false},
        {std::nullopt, std::nullopt, "proj-a", false},
        {"/home/u/other", Roots{{"/w/zzz", "/w/proj-a"}}, "proj-a", true},
        {"", Roots{{"", "/w/zzz"}}, "proj-a", false},
        {"/home/u/Proj-A", std::nullopt, "proj-a", false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(HookServer::remoteEventPassesCwdFilter(testCase.cwd, testCase.roots, testCase.filter),
                  testCase.passes)
            << testCase.cwd.value_or("(none)") << " / " << testCase.filter;
    }
}

// Two things are needed to get past the filter: the event is of a kind that ends something or may
// need the user, and its session, by its full `remote:host:session` key, is among the tracked
// ones. Ordinary work such as PreToolUse stays filtered even for a tracked session, and an event
// without a session id has no key to look up.
TEST(HookServerProcessing, shownSessionKeepsItsEndingsAndAsksPastTheFilter) {
    const std::set<std::string> tracked = {"remote:h:s1"};
    struct Case {
        std::string eventName;
        std::optional<std::string> sessionId;
        bool bypasses;
    };
    const std::vector<Case> cases = {
        {"Stop", "remote:h:s1", true},
        {"SessionEnd", "remote:h:s1", true},
        {"SubagentStop", "remote:h:s1", true},
        {"AgentTurnEnded", "remote:h:s1", true},
        {"PermissionRequest", "remote:h:s1", true},
        {"Notification", "remote:h:s1", true},
        {"notification", "remote:h:s1", true},
        {"AfterAgentResponse", "remote:h:s1", true},
        {"PreToolUse", "remote:h:s1", false},
        // Gemini's pre-tool hook, where it waits for its asks' answers.
        {"BeforeTool", "remote:h:s1", true},
        {"BeforeTool", "remote:h:s2", false},
        {"UserPromptSubmit", "remote:h:s1", false},
        {"Stop", "remote:h:s2", false},
        {"Stop", std::nullopt, false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(HookServer::remoteEventBypassesCwdFilter(testCase.eventName, testCase.sessionId, tracked),
                  testCase.bypasses)
            << testCase.eventName << " " << testCase.sessionId.value_or("(none)");
    }
}

TEST(HookServerProcessing, diagnosticEntryKeepsWhatWasSentAndAShortPreview) {
    const TimePoint at = timePointFromSecondsSince1970(1'700'000'000);
    const DiagnosticHookEvent entry = HookServer::diagnosticEntry(
        parsed(R"({"hook_event_name":"PreToolUse","session_id":"s1","tool_name":"Bash","_source":"Claude ",)"
               R"("_via_plugin":true,"zeta":1,"alpha":2,"_ppid":3,"prompt":"  hi  "})"),
        at);
    EXPECT_EQ(entry.timestamp, at);
    EXPECT_EQ(entry.source, "Claude ") << "as sent, not normalised";
    EXPECT_EQ(entry.sessionId, "s1");
    EXPECT_EQ(entry.eventName, "PreToolUse");
    EXPECT_EQ(entry.toolName, "Bash");
    EXPECT_TRUE(entry.viaPlugin);
    // The keys come sorted, and those that start with an underscore (`_source`, `_via_plugin`,
    // `_ppid`) are left out.
    EXPECT_EQ(entry.payloadKeys,
              (std::vector<std::string>{"alpha", "hook_event_name", "prompt", "session_id", "tool_name", "zeta"}));

    // Each thumb is one visible character made of two code points, 8 bytes in UTF-8. Cutting 100
    // of them to 80 has to count visible characters: a cut at 80 bytes would leave 10, and one at
    // 80 code points 40.
    std::string thumbs;
    for (int index = 0; index < 100; ++index) thumbs += "👍🏽";
    std::string eightyThumbs;
    for (int index = 0; index < 80; ++index) eightyThumbs += "👍🏽";
    struct Case {
        std::string members;
        std::optional<std::string> preview;
    };
    // The preview is the first usable text: a candidate that is blank or no string is skipped, and
    // the one taken is trimmed at both ends and cut to 80 characters. With `prompt` 7 and
    // `content` an object, `text` gives the preview; `user_prompt` wins over `message` though it
    // comes later in the payload.
    const std::vector<Case> cases = {
        {R"("prompt":"   ","message":"  two words \n")", "two words"},
        {R"("prompt":")" + std::string(200, 'p') + R"(")", std::string(80, 'p')},
        {R"("prompt":")" + thumbs + R"(")", eightyThumbs},
        {R"("message":"later","user_prompt":"first")", "first"},
        {R"("prompt":7,"content":{"a":1},"text":"t")", "t"},
        {R"("prompt":"\n\t ")", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& testCase : cases) {
        const std::string json = R"({"hook_event_name":"UserPromptSubmit")" +
                                 (testCase.members.empty() ? "" : "," + testCase.members) + "}";
        const DiagnosticHookEvent preview = HookServer::diagnosticEntry(parsed(json), at);
        EXPECT_EQ(preview.promptPreview, testCase.preview) << json;
        EXPECT_FALSE(preview.viaPlugin);
    }
    EXPECT_FALSE(HookServer::diagnosticEntry(parsed(R"({"hook_event_name":"x","_via_plugin":"true"})"), at).viaPlugin);
}

TEST(HookServerProcessing, originKeysAreTheListenersToSet) {
    struct Case {
        std::string request;
        std::optional<std::string> hostId;
        std::optional<std::string> hostName;
        std::optional<std::string> idAfter;
        std::optional<std::string> nameAfter;
    };
    // Keys sent in the payload are dropped and only the listener's values put in. The second
    // request spells the underscore as an escape, which a search of the raw text for
    // `_remote_host_id` would miss though the parsed key is the same. In the last one the host has
    // no name, so the name must be absent afterwards, not left at the sent `Fake`.
    const std::vector<Case> cases = {
        {R"({"hook_event_name":"Stop","_remote_host_id":"h9","_remote_host_name":"Fake"})", std::nullopt,
         std::nullopt, std::nullopt, std::nullopt},
        {R"({"hook_event_name":"Stop","\u005fremote_host_id":"h9"})", std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {R"({"hook_event_name":"Stop","_remote_host_id":"h9","_remote_host_name":"Fake"})", "h1", "Box", "h1", "Box"},
        {R"({"hook_event_name":"Stop","_remote_host_name":"Fake"})", "h1", std::nullopt, "h1", std::nullopt},
    };
    for (const Case& testCase : cases) {
        const std::optional<JSON> after =
            JSONReading::parse(HookServer::stampedOrigin(testCase.request, testCase.hostId, testCase.hostName));
        ASSERT_TRUE(after) << testCase.request;
        EXPECT_EQ(JSONReading::string(*after, "_remote_host_id"), testCase.idAfter) << testCase.request;
        EXPECT_EQ(JSONReading::string(*after, "_remote_host_name"), testCase.nameAfter) << testCase.request;
        EXPECT_EQ(JSONReading::string(*after, "hook_event_name"), "Stop");
    }
    // A payload never claims to be a folded child's: only the store marks one.
    for (const std::optional<std::string>& host : {std::optional<std::string>(), std::optional<std::string>("h1")}) {
        const std::optional<JSON> after = JSONReading::parse(HookServer::stampedOrigin(
            R"({"hook_event_name":"Stop","_folded_child":true,"_folded_child_session":"c",)"
            R"("_folded_child_original":{"a":1}})",
            host, std::nullopt));
        ASSERT_TRUE(after);
        EXPECT_FALSE(after->contains("_folded_child"));
        EXPECT_FALSE(after->contains("_folded_child_session"));
        EXPECT_FALSE(after->contains("_folded_child_original"));
        EXPECT_EQ(JSONReading::string(*after, "hook_event_name"), "Stop");
    }
    // Local requests that cannot name the keys pass untouched, byte for byte.
    const std::string untouched = R"({ "hook_event_name" : "Stop", "n": 1.50 })";
    EXPECT_EQ(HookServer::stampedOrigin(untouched, std::nullopt, std::nullopt), untouched);
}

class HookServerRequests : public ::testing::Test {
protected:
    void SetUp() override {
        // The server gets a function, not a list, and it copies `hosts` at each call, so hosts
        // added after the start can be seen too.
        server = std::make_unique<HookServer>(intake, [this] { return hosts; });
        server->start();
        ASSERT_TRUE(server->isListening());
    }

    std::optional<std::string> send(const std::string& request, const std::string& path = {}) {
        return RawHookClient::exchange(path.empty() ? environment.socketPath : path, request);
    }

    void addHost(const std::string& id, const std::string& cwdFilter) {
        RemoteHost host;
        host.id = id;
        host.name = id + " box";
        host.cwdFilter = cwdFilter;
        hosts.push_back(host);
    }

    HookServerTestEnvironment environment;
    RecordingHookIntake intake;
    std::vector<RemoteHost> hosts;
    std::unique_ptr<HookServer> server;
};

TEST_F(HookServerRequests, diagnosticRingKeepsTheNewestHundred) {
    // This sends 101 events, s0 to s100. With room for 100 the oldest, s0, drops out, leaving s1
    // in front and s100 at the back.
    for (int index = 0; index <= 100; ++index) {
        ASSERT_EQ(send(R"({"hook_event_name":"Stop","session_id":"s)" + std::to_string(index) + R"("})"), "{}");
    }
    ASSERT_EQ(intake.ring.size(), 100u);
    EXPECT_EQ(intake.ring.front().sessionId, "s1");
    EXPECT_EQ(intake.ring.back().sessionId, "s100");
}

// Copilot CLI logs its turn a tenth of a second after its turn-end hook has started, the hook's own
// start after the turn's lines.
TEST_F(HookServerRequests, aCopilotTurnEndWaitsForItsSessionsLogAndTheSessionsLaterEventsWaitForIt) {
    const std::string log = environment.file("home/.copilot/session-state/s1/events.jsonl");
    std::filesystem::create_directories(std::filesystem::path(log).parent_path());
    std::ofstream(log) << R"({"type":"user.message","data":{"content":"Say hello"}})" "\n";
    // The timestamp is what ties a turn end to its hook.start line in the log, so each round uses
    // a new one: 1000, 2000, 3000.
    const auto stop = [&](std::int64_t timestamp) {
        return R"({"hook_event_name":"agentStop","session_id":"s1","_source":"copilot","timestamp":)" +
               std::to_string(timestamp) + R"(,"transcript_path":")" + log + R"(","stopReason":"end_turn"})";
    };
    const auto logHookStart = [&](std::int64_t timestamp) {
        std::ofstream(log, std::ios::app)
            << R"({"type":"assistant.message","data":{"content":"Hello."}})" "\n"
            << R"({"type":"hook.start","data":{"hookType":"agentStop","input":{"sessionId":"s1","timestamp":)" << timestamp
            << "}}}\n";
    };
    const auto names = [&] {
        std::vector<std::string> landed;
        for (const HookEvent& event : intake.events) landed.push_back(event.sessionId.value_or("") + " " + event.eventName);
        return landed;
    };

    // The client hears back at once; it is the event's way to the store that is held, until a
    // hook.start for 1000 is in the log.
    ASSERT_EQ(send(stop(1000)), "{}");
    EXPECT_TRUE(intake.events.empty()) << "held until the log holds the turn";
    EXPECT_EQ(server->heldCopilotTurnEndCount(), 1u);
    ASSERT_EQ(send(R"({"hook_event_name":"Stop","session_id":"s2","_source":"claude"})"), "{}");
    EXPECT_EQ(names(), std::vector<std::string>{"s2 Stop"}) << "another session is not held back";
    logHookStart(1000);
    ASSERT_TRUE(runEventLoopUntil([&] { return intake.events.size() == 2; }));
    EXPECT_EQ(names(), (std::vector<std::string>{"s2 Stop", "s1 agentStop"}));

    intake.events.clear();
    // The log gets no hook start for 2000, yet both events are there once the second send returns,
    // the turn end first. The session's next event does not overtake it and does not wait for the
    // log.
    ASSERT_EQ(send(stop(2000)), "{}");
    ASSERT_EQ(send(R"({"hook_event_name":"userPromptSubmitted","session_id":"s1","_source":"copilot","prompt":"Next"})"), "{}");
    EXPECT_EQ(names(), (std::vector<std::string>{"s1 agentStop", "s1 userPromptSubmitted"})) << "in the session's order";

    // A log that stays behind, or a turn end without a timestamp (which names no hook start), stops
    // no one for long.
    intake.events.clear();
    // Set before the next turn end arrives. No hook start for 3000 is ever logged, so only this
    // limit of 200 ms can let the event through.
    server->setLongestCopilotTurnEndHold(std::chrono::milliseconds(200));
    ASSERT_EQ(send(stop(3000)), "{}");
    EXPECT_TRUE(intake.events.empty());
    ASSERT_TRUE(runEventLoopUntil([&] { return intake.events.size() == 1; }));
    EXPECT_EQ(server->heldCopilotTurnEndCount(), 0u);
    ASSERT_EQ(send(R"({"hook_event_name":"agentStop","session_id":"s1","_source":"copilot","transcript_path":")" + log + R"("})"),
              "{}");
    EXPECT_EQ(intake.events.size(), 2u);
}

TEST_F(HookServerRequests, unsupportedSourceIsRecordedButNeverReachesTheStore) {
    struct Case {
        std::string source;
        bool reachesStore;
    };
    // An empty name counts as unsupported, while a `_source` that is no string, such as 42, is
    // treated like a missing one and goes on to the store.
    const std::vector<Case> cases = {
        {R"("_source":"no-such-agent",)", false},
        {R"("_source":"",)", false},
        {R"("_source":"claude",)", true},
        {R"("_source":42,)", true},
        {"", true},
    };
    for (const Case& testCase : cases) {
        intake.events.clear();
        intake.ring.clear();
        EXPECT_EQ(send("{" + testCase.source + R"("hook_event_name":"Stop","session_id":"s1"})"), "{}");
        EXPECT_EQ(intake.events.size(), testCase.reachesStore ? 1u : 0u) << testCase.source;
        // One entry in each case: the diagnostic ring also gets the events that the store does
        // not.
        EXPECT_EQ(intake.ring.size(), 1u) << testCase.source;
    }
}

TEST_F(HookServerRequests, localCodexHooksAreNotedAndReadForTheirDaemonHost) {
    addHost("host-1", "");
    const std::optional<std::string> remote = server->openRemoteEndpoint("host-1");
    ASSERT_TRUE(remote);
    intake.daemonPids = {4242};
    struct Case {
        std::string label;
        std::string path;
        std::string request;
        bool noted;
        std::optional<bool> daemonReading;
    };
    // Two conditions build on each other: a hook is noted as Codex traffic if it is local and from
    // Codex, and it gets the daemon mark if its `_ppid` is also among daemonPids. Pid 4242 sent by
    // a remote host is a number from another machine, so it earns neither.
    const std::vector<Case> cases = {
        {"local Codex hook of the daemon", environment.socketPath,
         R"({"hook_event_name":"Stop","_source":"codex","session_id":"c1","_ppid":4242})", true, true},
        {"local Codex hook of a terminal", environment.socketPath,
         R"({"hook_event_name":"Stop","_source":"codex","session_id":"c1","_ppid":7})", true, std::nullopt},
        {"remote Codex hook", *remote,
         R"({"hook_event_name":"Stop","_source":"codex","session_id":"c1","_ppid":4242})", false, std::nullopt},
        {"another agent", environment.socketPath,
         R"({"hook_event_name":"Stop","_source":"claude","session_id":"c1","_ppid":4242})", false, std::nullopt},
    };
    for (const Case& testCase : cases) {
        intake.events.clear();
        intake.codexTraffic.clear();
        EXPECT_EQ(send(testCase.request, testCase.path), "{}") << testCase.label;
        ASSERT_EQ(intake.events.size(), 1u) << testCase.label;
        EXPECT_EQ(intake.codexTraffic, testCase.noted ? std::vector<std::string>{"Stop"} : std::vector<std::string>{})
            << testCase.label;
        EXPECT_EQ(JSONReading::boolean(intake.events[0].rawJSON, "_codex_hook_daemon"), testCase.daemonReading)
            << testCase.label;
    }
}

TEST_F(HookServerRequests, remoteHostsFolderFilterDropsOtherFoldersButNotAShownSessionsEnding) {
    addHost("host-1", "proj-a");
    addHost("host-2", " , ,");
    const std::optional<std::string> filtered = server->openRemoteEndpoint("host-1");
    const std::optional<std::string> blank = server->openRemoteEndpoint("host-2");
    // host-3 was never added to `hosts`. Its endpoint opens all the same, and with no filter known
    // its events pass.
    const std::optional<std::string> unknown = server->openRemoteEndpoint("host-3");
    ASSERT_TRUE(filtered && blank && unknown);

    // `elsewhere` and `inside` share the same cwd outside the filter and differ only in the
    // workspace root, so the root alone makes the second pass.
    const std::string elsewhere = R"({"hook_event_name":"PreToolUse","session_id":"s1","cwd":"/home/u/other",)"
                                  R"("workspace_roots":["/w/zzz"]})";
    const std::string inside = R"({"hook_event_name":"PreToolUse","session_id":"s1","cwd":"/home/u/other",)"
                               R"("workspace_roots":["/w/proj-a"]})";
    const std::string ending = R"({"hook_event_name":"Stop","session_id":"s1","cwd":"/home/u/other"})";
    struct Case {
        std::string label;
        std::string path;
        std::string request;
        std::set<std::string> shown;
        bool reachesStore;
    };
    const std::vector<Case> cases = {
        {"other folder", *filtered, elsewhere, {}, false},
        {"workspace root matches", *filtered, inside, {}, true},
        {"ending of an unshown session", *filtered, ending, {}, false},
        {"ending of a shown session", *filtered, ending, {"remote:host-1:s1"}, true},
        {"work of a shown session", *filtered, elsewhere, {"remote:host-1:s1"}, false},
        {"blank filter", *blank, elsewhere, {}, true},
        {"host the manager does not know", *unknown, elsewhere, {}, true},
        {"local socket", environment.socketPath, elsewhere, {}, true},
    };
    for (const Case& testCase : cases) {
        intake.events.clear();
        intake.keys = testCase.shown;
        // A dropped event is still answered with "{}", so the client is not left waiting for a
        // reply.
        EXPECT_EQ(send(testCase.request, testCase.path), "{}") << testCase.label;
        EXPECT_EQ(intake.events.size(), testCase.reachesStore ? 1u : 0u) << testCase.label;
    }

    // Gemini's pre-tool hook reads "{}" as a refusal: a call from a folder the filter drops goes
    // on by Gemini's own policy instead.
    intake.events.clear();
    intake.keys = {};
    const std::string geminiCall = R"({"hook_event_name":"BeforeTool","session_id":"g1","cwd":"/home/u/other",)"
                                   R"("_source":"gemini","tool_name":"run_shell_command"})";
    EXPECT_EQ(send(geminiCall, *filtered), StatusReplies::notHeld);
    EXPECT_TRUE(intake.events.empty());
}

TEST_F(HookServerRequests, autoApprovedToolIsAllowedAtOnceOutsideHiddenFolders) {
    // This list is split at commas and empty parts dropped, but spaces stay: `Bash ` with its
    // trailing space does not allow the tool Bash, as a case below shows.
    environment.settings->set("Read,,Bash ,mcp__x", "autoApproveTools");
    EXPECT_EQ(SettingsManager::autoApproveTools(), (std::set<std::string>{"Read", "Bash ", "mcp__x"}));
    // Here the parts are trimmed, unlike in the list above: ` private` still matches /home/private
    // and keeps Read from being allowed there.
    environment.settings->set("secret, private", "hiddenFoldersNoAutoApprove");

    struct Case {
        std::string members;
        bool allowed;
    };
    // An allowed tool name is needed but not enough: a hidden folder or the source `pi` keeps the
    // same Read from being allowed at once. A request with no cwd is not held back by the hidden
    // folders, and one with no tool name is not allowed.
    const std::vector<Case> cases = {
        {R"("tool_name":"Read","cwd":"/work/app")", true},
        {R"("tool_name":"mcp__x")", true},
        {R"("tool_name":"Bash")", false},
        {R"("tool_name":"Write","cwd":"/work/app")", false},
        {R"("tool_name":"Read","cwd":"/work/secret/app")", false},
        {R"("tool_name":"Read","cwd":"/home/private")", false},
        {R"("tool_name":"Read","_source":"pi")", false},
        {R"("cwd":"/work/app")", false},
    };
    for (const Case& testCase : cases) {
        const std::string request =
            R"({"hook_event_name":"PermissionRequest","session_id":"s1",)" + testCase.members + "}";
        EXPECT_EQ(HookServer::answersAllowAtOnce(parsed(request)), testCase.allowed) << request;
    }

    // Over the socket: answered without the store, or held for the user.
    EXPECT_EQ(send(R"({"hook_event_name":"PermissionRequest","session_id":"s1","tool_name":"Read","cwd":"/w"})"),
              StatusReplies::allow());
    EXPECT_EQ(StatusReplies::allow().size(), 92u);
    EXPECT_TRUE(intake.asks.empty());
    EXPECT_EQ(server->connectionContextCount(), 0u);

    // send would wait for a reply that does not come while the ask is held, so this client stays
    // open and is checked from the event loop.
    RawHookClient hidden(environment.socketPath);
    hidden.sendRequest(
        R"({"hook_event_name":"PermissionRequest","session_id":"s1","tool_name":"Read","cwd":"/work/secret/x"})");
    ASSERT_TRUE(runEventLoopUntil([&] { return intake.asks.size() == 1; }));
    EXPECT_EQ(intake.asks[0].kind, Kind::permission);
    EXPECT_FALSE(hidden.hasHeardBack());
}

// Claude Code takes a hook's allow of its plan only with the plan in it; the auto-approve list
// answers it as the card's Allow does.
TEST_F(HookServerRequests, anAutoApprovedPlanIsAllowedWithThePlanAsSent) {
    environment.settings->set("ExitPlanMode", "autoApproveTools");
    // The quotes, the line break and the non-ASCII letters have to survive parsing and writing;
    // both members must come back in updatedInput, not just the text of the plan.
    const JSON plan = {{"plan", "# Plan\n1. Write \"hello.txt\" \u2014 caf\u00e9"}, {"planFilePath", "/home/u/.claude/plans/p.md"}};
    const JSON request = {{"hook_event_name", "PermissionRequest"}, {"session_id", "s1"}, {"_source", "claude"},
                          {"tool_name", "ExitPlanMode"}, {"tool_input", plan}};
    const std::optional<std::string> sent = send(request.dump());
    ASSERT_TRUE(sent);
    const std::optional<JSON> reply = JSONReading::parse(*sent);
    ASSERT_TRUE(reply) << *sent;
    EXPECT_EQ(*reply, (JSON{{"hookSpecificOutput",
                             {{"hookEventName", "PermissionRequest"},
                              {"decision", {{"behavior", "allow"}, {"updatedInput", plan}}}}}}));
    EXPECT_TRUE(intake.asks.empty());
}

TEST_F(HookServerRequests, eachAskRoadReachesItsDoorAndIsWatchedUnderItsKey) {
    struct Case {
        std::string label;
        std::string request;
        std::optional<std::string> storeKey;
        Kind kind;
        std::string watchKey;
    };
    // The key the store returns is not used on all roads. Permissions and questions are watched
    // under it, with `default` for the permission that has neither key nor session;
    // AskUserQuestion is watched under its session id, or `default` without one, even though the
    // store offers `card-9` here.
    const std::vector<Case> cases = {
        {"permission", R"({"hook_event_name":"PermissionRequest","session_id":"s1","tool_name":"Bash"})",
         "card-9", Kind::permission, "card-9"},
        {"permission without a session", R"({"hook_event_name":"PermissionRequest","tool_name":"Bash"})",
         std::nullopt, Kind::permission, "default"},
        {"AskUserQuestion", R"({"hook_event_name":"PermissionRequest","session_id":"s5","tool_name":"AskUserQuestion"})",
         "card-9", Kind::askUserQuestion, "s5"},
        {"AskUserQuestion without a session", R"({"hook_event_name":"PermissionRequest","tool_name":"AskUserQuestion"})",
         "card-9", Kind::askUserQuestion, "default"},
        {"question", R"({"hook_event_name":"Notification","session_id":"s1","question":"Go on?"})", "adopted",
         Kind::question, "adopted"},
    };
    for (const Case& testCase : cases) {
        intake.asks.clear();
        intake.disconnects.clear();
        intake.peerKey = testCase.storeKey;
        RawHookClient client(environment.socketPath);
        client.sendRequest(testCase.request);
        ASSERT_TRUE(runEventLoopUntil([&] { return intake.asks.size() == 1; })) << testCase.label;
        EXPECT_EQ(intake.asks[0].kind, testCase.kind) << testCase.label;
        const std::string promptId = intake.asks[0].promptId;
        // Hanging up is how the watch key becomes visible: the disconnect names the key the ask
        // was watched under, together with its prompt id.
        client.hangUp();
        ASSERT_TRUE(runEventLoopUntil([&] { return intake.disconnects.size() == 1; })) << testCase.label;
        EXPECT_EQ(intake.disconnects[0], (RecordingHookIntake::Disconnect{testCase.watchKey, promptId}))
            << testCase.label;
    }
}

TEST_F(HookServerRequests, codexApprovalThatCodexReviewsItselfIsLeftToCodex) {
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. The last case checks that such a transcript does not keep the ask from reaching
    // the user.
    const std::string fifo = environment.file("transcript.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string label;
        std::string members;
        std::optional<std::string> configuration;
        bool leftToCodex;
    };
    // The payload comes first: `user` there wins over `auto_review` in the configuration. The
    // configuration decides where the payload is silent, and with neither the ask is held for the
    // user.
    const std::vector<Case> cases = {
        {"payload names the auto reviewer", R"("approvals_reviewer":"auto_review")", std::nullopt, true},
        {"payload names the user", R"("approvals_reviewer":"user")", "approvals_reviewer = \"auto_review\"\n", false},
        {"configuration turns auto review on", "", "approvals_reviewer = \"auto_review\"\n", true},
        {"nothing says so", "", std::nullopt, false},
        {"transcript is a pipe", R"("transcript_path":")" + fifo + R"(")", std::nullopt, false},
    };
    for (const Case& testCase : cases) {
        intake.asks.clear();
        // Takes away what the case before wrote, so a case with no configuration really runs
        // without one; remove does not mind a missing file.
        std::filesystem::remove(environment.file("codex/config.toml"));
        if (testCase.configuration) std::ofstream(environment.file("codex/config.toml")) << *testCase.configuration;
        std::string request = R"({"hook_event_name":"PermissionRequest","_source":"codex","session_id":"c1",)"
                              R"("tool_name":"Bash")";
        if (!testCase.members.empty()) request += "," + testCase.members;
        request += "}";

        RawHookClient client(environment.socketPath);
        client.sendRequest(request);
        if (testCase.leftToCodex) {
            EXPECT_EQ(client.replyWhileServing(), "{}") << testCase.label;
            EXPECT_TRUE(intake.asks.empty()) << testCase.label;
        } else {
            ASSERT_TRUE(runEventLoopUntil([&] { return intake.asks.size() == 1; })) << testCase.label;
            EXPECT_EQ(intake.asks[0].kind, Kind::permission) << testCase.label;
        }
        client.hangUp();
        // The server has to let go of this client before the next case clears the list of asks, or
        // a late one could be counted in the wrong case.
        ASSERT_TRUE(runEventLoopUntil([&] { return server->connectionContextCount() == 0; })) << testCase.label;
    }
}

TEST_F(HookServerRequests, bridgeThatHangsUpDuringTheReviewerCheckIsNeverQueued) {
    // The check waits behind a task that holds the only worker, so the hang-up surely comes first.
    QThreadPool* pool = QThreadPool::globalInstance();
    // The global pool is shared by the whole test program, so its size is kept and put back at the
    // end.
    const int savedThreads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    pool->start([released] { released.wait(); });

    RawHookClient client(environment.socketPath);
    client.sendRequest(R"({"hook_event_name":"PermissionRequest","_source":"codex","session_id":"c1",)"
                       R"("tool_name":"Bash","approvals_reviewer":"user"})");
    ASSERT_TRUE(runEventLoopUntil([&] { return server->connectionContextCount() == 1; }));
    // Gives the server time to read the request and queue its check behind the blocked worker
    // before the client goes.
    runEventLoopFor(0.2);
    client.hangUp();
    // The hang-up is reported although the ask never got to the intake, so the connection is
    // watched while the check is still pending.
    ASSERT_TRUE(runEventLoopUntil([&] { return intake.disconnects.size() == 1; }));

    // Has to come before waitForDone, which would otherwise wait for ever on the blocked task.
    release.set_value();
    pool->waitForDone();
    pool->setMaxThreadCount(savedThreads);
    // The finished check may still have a result on its way to the event loop. Running the loop
    // lets a wrongly queued ask show up before the lists are checked.
    runEventLoopFor(0.3);
    EXPECT_TRUE(intake.asks.empty()) << "nobody waits for this ask";
    EXPECT_EQ(intake.disconnects.size(), 1u);
    EXPECT_EQ(server->openConnectionCount(), 0u);
}

} // namespace
} // namespace torvel
