/*
 * Drives CodexHookTrustModel with reads of the Codex home, hook traffic and grant requests, and
 * checks the state, phase, texts and log lines that follow. The fakes hold reads, main-thread work
 * and client requests until a test releases them, so a test decides the order in which results
 * land. Running the queued reads also delivers their results, but a client's answer shows its
 * effect only after the main executor is drained. The last test swaps in the real detector, thread
 * pool, Qt executor and inotify watcher, and changes files on disk instead.
 */
#include "Torvel/Codex/CodexHookTrustModel.h"

#include "Support/EventLoop.h"
#include "Support/FakeTrustRPC.h"
#include "Support/TemporaryHome.h"
#include "Torvel/Platform/QtMainExecutor.h"
#include "TorvelCore/Support/FileWatch/InotifyFolderEntryWatcher.h"
#include "TorvelCore/CodexTrust/CodexHookTrustDetector.h"
#include "TorvelTests/Codex/CodexTrustTestServices.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <cstdio>
#include <filesystem>

namespace torvel {

namespace {

using testing::CodexTrustTestServices;
using testing::FakeTrustRPC;
using Phase = CodexHookTrustModel::Phase;
using Presentation = CodexTrustPresentation;

// The key joins hooks file, label, group and a final 0, so a Stop position in group 1 gets
// <home>/hooks.json:stop:1:0. The on-disk test writes keys of this same shape into config.toml.
CodexHookPosition position(const std::string& home, const std::string& event, const std::string& label, int group) {
    return {event, label, group, 0, home + "/hooks.json:" + label + ":" + std::to_string(group) + ":0"};
}

// The app's PreToolUse and Stop handlers, the given keys still waiting for trust.
CodexHookTrustDetection waiting(const std::string& home, bool appInstalled = true, bool stopPending = false) {
    CodexHookTrustDetection detection = CodexHookTrustDetection::placeholder(home);
    detection.positions = {position(home, "PreToolUse", "pre_tool_use", 0), position(home, "Stop", "stop", 1)};
    detection.pendingKeys = {detection.positions[0].key};
    if (stopPending) detection.pendingKeys.push_back(detection.positions[1].key);
    // The count comes from pendingKeys, so state and keys agree: needsTrust(1) by default,
    // needsTrust(2) with stopPending.
    detection.state = CodexHookTrustState::needsTrust(static_cast<std::int64_t>(detection.pendingKeys.size()));
    detection.appInstalled = appInstalled;
    return detection;
}

// Works on its own copy, so the caller's detection stays as it was. The pending keys go, but the
// positions stay, which leaves hook traffic a PreToolUse handler to match.
CodexHookTrustDetection withState(CodexHookTrustDetection detection, CodexHookTrustState state) {
    detection.state = state;
    detection.pendingKeys.clear();
    return detection;
}

// What Codex lists for the app's PreToolUse handler.
AnyCodableLike listing(const CodexHookTrustDetection& detection, const std::string& status) {
    // Key and source path are taken from the detection, so the entry describes the very hook the
    // model is waiting for. Only the status differs between calls. The event name is spelled
    // preToolUse here, while the position has PreToolUse.
    const CodexHookPosition& hook = detection.positions[0];
    return AnyCodableLike(AnyCodableLike::Object{
        {"data", AnyCodableLike(AnyCodableLike::Array{AnyCodableLike(AnyCodableLike::Object{
                     {"hooks", AnyCodableLike(AnyCodableLike::Array{AnyCodableLike(AnyCodableLike::Object{
                                   {"key", AnyCodableLike(hook.key)},
                                   {"eventName", AnyCodableLike("preToolUse")},
                                   {"handlerType", AnyCodableLike("command")},
                                   {"command", AnyCodableLike(CodexHookTrustDetector::expectedCommand())},
                                   {"source", AnyCodableLike("user")},
                                   {"sourcePath", AnyCodableLike(detection.hooksJSONPath)},
                                   {"currentHash", AnyCodableLike("sha256:abc")},
                                   {"trustStatus", AnyCodableLike(status)},
                               })})},
                 })})},
    });
}

// The model is declared last and so destroyed first, while the fakes it got its services from
// still exist. The Codex home is the fakes' folder; the separate home is the one whose path log
// lines shorten to ~.
struct TrustModel : ::testing::Test {
    testing::TemporaryHome home;
    CodexTrustTestServices fakes;
    std::unique_ptr<CodexHookTrustModel> model;

    void make() { model = std::make_unique<CodexHookTrustModel>(fakes.services()); }
    // The model with `detection` read and applied.
    void makeWith(const CodexHookTrustDetection& detection) {
        // The detection is captured by value because the read runs later, and later refreshes
        // return it again until a test replaces the read.
        fakes.read = [detection](const std::string&) { return detection; };
        make();
        model->refresh();
        fakes.runReads();
    }
    std::string folder() const { return fakes.folder.path(); }
};

} // namespace

TEST_F(TrustModel, armsOneWatchAndReadsAgainWhenTheHomeAppears) {
    // With the watch refused, the first arm() still reads, but a repeated one only tries the watch
    // again. The queue therefore goes 1, 0 after the reads have run, then 1 once the watch starts,
    // and stays at 1 when arm() finds it running.
    fakes.watchRefused = true;
    make();
    model->arm();
    EXPECT_EQ(fakes.reads.size(), 1u) << "a read starts without a watch";
    fakes.runReads();
    model->arm();
    EXPECT_EQ(fakes.reads.size(), 0u) << "still no home: no read";

    fakes.watchRefused = false;
    model->arm();
    EXPECT_EQ(fakes.reads.size(), 1u) << "the watch started now";
    ASSERT_EQ(fakes.watchers.back()->watchedFolder(), folder());
    model->arm();
    EXPECT_EQ(fakes.reads.size(), 1u) << "a running watch is kept";
    fakes.runReads();

    // A relevant change in the home reads again; anything else does not.
    fakes.watchers.back()->fire({"state_5.sqlite-wal"});
    fakes.watchers.back()->fire({"hooks.json"});
    // The wait turns the Qt event loop and drains the fake executor as well, since the read need
    // not be queued by the time fire() returns.
    testing::runEventLoopUntil([&] { fakes.main.drain(); return !fakes.reads.empty(); });
    EXPECT_EQ(fakes.reads.size(), 1u);
}

TEST_F(TrustModel, appliesOnlyTheNewestReadAndNoneAfterDisarming) {
    int number = 0;
    // Each read adds its running number as the last pending key, so that key tells which read was
    // applied. The number is given when a read runs, not when it is queued.
    fakes.read = [&](const std::string& home) {
        CodexHookTrustDetection detection = waiting(home);
        detection.pendingKeys.push_back(std::to_string(++number));
        return detection;
    };
    make();
    bool done = false;
    model->refresh();
    model->refreshAndWait([&] { done = true; });
    // The older read is taken out of the queue and run by hand, which leaves the newer one
    // waiting. Its result must neither be applied nor call the callback of refreshAndWait.
    auto first = std::move(fakes.reads.front());
    fakes.reads.pop_front();
    first();
    fakes.main.drain();
    EXPECT_FALSE(done) << "the older read ended, not the newest";
    EXPECT_EQ(model->detection().state, CodexHookTrustState::unknown());
    fakes.runReads();
    EXPECT_TRUE(done);
    EXPECT_EQ(model->detection().pendingKeys.back(), "2");

    // This read would end in key 3. It runs after disarm(), so the last key must still be 2.
    model->refresh();
    model->disarm();
    fakes.runReads();
    EXPECT_EQ(model->detection().pendingKeys.back(), "2") << "the read in flight at disarm is dropped";
}

TEST_F(TrustModel, hookTrafficOfAPendingHandlerProvesTrustUntilTheFilesChange) {
    const CodexHookTrustDetection detection = waiting(folder(), false);
    makeWith(detection);
    EXPECT_EQ(model->stateLineKey(), "codex_trust_state_waiting");
    EXPECT_TRUE(model->showsTerminalCaption()) << "no desktop app: the command line is the way";

    // Traffic counts as proof here only for a handler whose key is pending. Stop has a position
    // but no pending key, and Notification has no position at all.
    model->noteHookTraffic("Stop");
    model->noteHookTraffic("Notification");
    EXPECT_EQ(model->state(), detection.state) << "Stop is trusted already; Notification has no label";
    model->noteHookTraffic("PreToolUse");
    EXPECT_EQ(model->state(), CodexHookTrustState::trusted());
    EXPECT_EQ(model->presentation(), std::nullopt);
    EXPECT_EQ(model->stateLineKey(), "codex_trust_state_connected");
    EXPECT_FALSE(model->showsTerminalCaption());

    model->refresh();
    fakes.runReads();
    EXPECT_EQ(model->state(), CodexHookTrustState::trusted()) << "the same files keep the proof";
    // Now Stop is pending too, so the read differs from the one the proof was made against. The
    // proof is dropped for PreToolUse as well, and both handlers wait again.
    fakes.read = [&](const std::string& home) { return waiting(home, false, true); };
    model->refresh();
    fakes.runReads();
    EXPECT_EQ(model->state(), CodexHookTrustState::needsTrust(2));

    for (const CodexHookTrustState state : {CodexHookTrustState::notInstalled(), CodexHookTrustState::featureOff(),
                                            CodexHookTrustState::turnedOffInCodex()}) {
        // A new model for each state keeps the earlier proof from carrying over. Traffic must not
        // override these three states.
        makeWith(withState(detection, state));
        model->noteHookTraffic("PreToolUse");
        EXPECT_EQ(model->state(), state);
    }
    // With the state unknown, no key is pending, yet traffic for one of the app's handlers is
    // enough to prove trust. The event name is also accepted with a small first letter.
    makeWith(withState(detection, CodexHookTrustState::unknown()));
    model->noteHookTraffic("preToolUse");
    EXPECT_EQ(model->state(), CodexHookTrustState::trusted());
}

TEST_F(TrustModel, derivesEachViewValueFromTheState) {
    struct Case {
        CodexHookTrustState state;
        std::optional<std::string> line;
        bool caption;
    };
    const std::vector<Case> cases{
        {CodexHookTrustState::needsTrust(1), "codex_trust_state_waiting", true},
        {CodexHookTrustState::changed(1), "codex_trust_state_changed", true},
        {CodexHookTrustState::featureOff(), "codex_trust_state_feature_off", false},
        {CodexHookTrustState::turnedOffInCodex(), "codex_trust_state_turned_off", false},
        {CodexHookTrustState::trusted(), "codex_trust_state_connected", false},
        {CodexHookTrustState::unknown(), std::nullopt, true},
        {CodexHookTrustState::notInstalled(), std::nullopt, false},
    };
    for (const Case& c : cases) {
        CodexHookTrustDetection detection = waiting(folder(), false);
        // Only the state is replaced; the pending key stays in every row. The expected values
        // therefore follow from the state and not from the keys.
        detection.state = c.state;
        makeWith(detection);
        EXPECT_EQ(model->stateLineKey(), c.line);
        EXPECT_EQ(model->showsTerminalCaption(), c.caption);
        EXPECT_EQ(model->presentation(), std::nullopt) << "no desktop app, no prompt";
        // Asked last, because an accepted allow() moves the model into its asking phase and would
        // change the values compared above.
        EXPECT_EQ(model->allow(), c.state.waitsForTrust());
    }
}

TEST_F(TrustModel, grantsThroughTheClientAndSaysSo) {
    const CodexHookTrustDetection detection = waiting(folder());
    makeWith(detection);
    EXPECT_EQ(model->presentation(), (Presentation{Presentation::Kind::prompt, false}));
    model->notNow();
    EXPECT_EQ(model->presentation(), (Presentation{Presentation::Kind::declined, false}));
    EXPECT_TRUE(fakes.defaults->boolForKey(CodexHookTrustModel::declinedKey));
    model->reopen();
    EXPECT_FALSE(fakes.defaults->objectForKey(CodexHookTrustModel::declinedKey)) << "removed, never set false";
    // Declined once more, so that the check after allow() can show that asking for the grant
    // clears the refusal.
    model->notNow();

    const auto client = std::make_shared<FakeTrustRPC>();
    // Connecting a client while a hook waits for trust sends one request by itself. An answer that
    // lists the hook as untrusted agrees with the files, so the detection is marked as verified
    // and the hook goes on waiting.
    model->clientDidConnect(client);
    ASSERT_EQ(client->requests.size(), 1u) << "the cross-check";
    client->answer(listing(detection, "untrusted"));
    fakes.main.drain();
    EXPECT_TRUE(model->detection().verifiedByCodex);

    ASSERT_TRUE(model->allow());
    EXPECT_FALSE(model->declined());
    EXPECT_FALSE(model->allow()) << "already asking";
    // While the grant is under way, notNow() has no effect: the presentation must stay at asking.
    model->notNow();
    EXPECT_EQ(model->presentation(), (Presentation{Presentation::Kind::asking, false}));
    // A grant takes three answers in turn: a fresh listing, the config write, and a second listing
    // that must show the hook as trusted. Each needs a drain before the next request can be
    // answered.
    client->answer(listing(detection, "untrusted"));
    fakes.main.drain();
    ASSERT_EQ(client->requests.back().method, "config/batchWrite");
    client->answer(AnyCodableLike(AnyCodableLike::Object{}));
    fakes.main.drain();
    client->answer(listing(detection, "trusted"));
    fakes.main.drain();

    EXPECT_EQ(model->phase(), Phase::granted());
    EXPECT_EQ(model->presentation(), (Presentation{Presentation::Kind::granted, false}));
    EXPECT_EQ(model->stateLineKey(), "codex_trust_done");
    EXPECT_EQ(fakes.announcements, std::vector<std::string>{"<codex_trust_done>"});
    // The log names the hook by the tail of its key, pre_tool_use:0:0, and leaves out the path of
    // the hooks file.
    EXPECT_EQ(fakes.logLines, std::vector<std::string>{"codex hook trust granted for 1 hooks: pre_tool_use:0:0"});

    // Needing trust again ends the granted phase.
    fakes.read = [&](const std::string& home) { return waiting(home); };
    model->refresh();
    fakes.runReads();
    EXPECT_EQ(model->phase(), Phase::idle());
    EXPECT_EQ(model->presentation(), (Presentation{Presentation::Kind::prompt, false}));
}

TEST_F(TrustModel, aFailedGrantShowsItsNoteUntilItIsSettled) {
    makeWith(waiting(folder()));
    // Without a client allow() still returns true; the noClient failure arrives only when the
    // executor is drained.
    ASSERT_TRUE(model->allow());
    fakes.main.drain();
    EXPECT_EQ(model->phase(), Phase::failed(CodexHookTrustFailure::of(CodexHookTrustFailure::Kind::noClient)));
    EXPECT_EQ(model->failureNoteKey(), "codex_trust_failed_note");
    // The second value is true after a failed grant, while the prompts in the grant test have it
    // false. The caption shows here although the desktop app is installed.
    EXPECT_EQ(model->presentation(), (Presentation{Presentation::Kind::prompt, true}));
    EXPECT_TRUE(model->showsTerminalCaption());
    EXPECT_EQ(fakes.announcements, std::vector<std::string>{"<codex_trust_failed_note>"});
    EXPECT_EQ(fakes.logLines, std::vector<std::string>{"codex hook trust not granted: noClient; nothing written"});

    const auto client = std::make_shared<FakeTrustRPC>();
    model->clientDidConnect(client);
    // A client was what the grant lacked, so connecting one clears this failure.
    EXPECT_EQ(model->phase(), Phase::idle());
    client->answer(CodexAppServerError::notConnected());
    fakes.main.drain();
    EXPECT_EQ(model->phase(), Phase::idle()) << "a failed cross-check changes nothing";

    ASSERT_TRUE(model->allow());
    // A refusal by Codex gets its own note instead of the general one. The log carries the code
    // and the message, with the home path shortened to ~.
    client->answer(CodexAppServerError::requestFailed(-32600, "no access to " + home.path() + "/.codex"));
    fakes.main.drain();
    EXPECT_EQ(model->failureNoteKey(), "codex_trust_refused_note");
    EXPECT_EQ(fakes.logLines.back(),
              "codex hook trust not granted: codex refused hooks/list (code -32600: no access to ~/.codex); nothing written");

    ASSERT_TRUE(model->allow());
    client->answer(CodexAppServerError::requestTimedOut());
    fakes.main.drain();
    // Connecting again does not clear a listFailed failure, unlike the noClient one above. It
    // stays until notNow() settles it, which also records the refusal.
    model->clientDidConnect(client);
    EXPECT_EQ(model->phase(), Phase::failed(CodexHookTrustFailure::of(CodexHookTrustFailure::Kind::listFailed)));
    model->notNow();
    EXPECT_EQ(model->phase(), Phase::idle());
    EXPECT_EQ(model->presentation(), (Presentation{Presentation::Kind::declined, false}));
}

TEST_F(TrustModel, dropsACrossCheckThatComesTooLate) {
    const CodexHookTrustDetection detection = waiting(folder());
    makeWith(detection);
    const auto client = std::make_shared<FakeTrustRPC>();
    model->clientDidConnect(client);
    // With a client connected, a read sends its own cross-check, which makes two requests. The
    // first belongs to the read before this one, so its answer is out of date by the time it
    // comes.
    model->refresh();
    fakes.runReads();
    ASSERT_EQ(client->requests.size(), 2u);
    // Both answers say trusted while the files say waiting, so applying either one would show up
    // in the state.
    client->answer(listing(detection, "trusted"));
    fakes.main.drain();
    EXPECT_EQ(model->state(), detection.state) << "a newer read came in between";
    model->disarm();
    client->answer(listing(detection, "trusted"));
    fakes.main.drain();
    EXPECT_EQ(model->state(), detection.state) << "disarmed";
}

TEST(CodexHookTrustModelOnDisk, turnsConnectedWhenCodexRecordsItsTrust) {
    testing::TemporaryHome home;
    testing::CodexTrustTestServices fakes;
    const std::string codexHome = fakes.folder.path();
    CodexHookTrustModel::Services services = fakes.services();
    services.readDetection = [](const std::string& at) { return CodexHookTrustDetector::detect(at, false); };
    // Reads run on a pool thread and their results return through the Qt executor, so nothing is
    // applied unless the event loop turns. That is why each change of state below is waited for.
    services.runInBackground = [](std::function<void()> job) { QThreadPool::globalInstance()->start(std::move(job)); };
    services.main = &QtMainExecutor::shared();
    services.makeEntryWatcher = [] { return InotifyFolderEntryWatcher::make(); };
    // Written before the model is armed, so the first read already finds one PreToolUse handler
    // with the app's command. Its key ends in pre_tool_use:0:0, which the config entries below
    // must match exactly.
    fakes.folder.write("hooks.json", R"({"hooks":{"PreToolUse":[{"hooks":[{"type":"command","command":")" +
                                         CodexHookTrustDetector::expectedCommand() + R"("}]}]}})");
    CodexHookTrustModel model(services);
    model.arm();
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return model.stateLineKey() == std::optional<std::string>("codex_trust_state_waiting"); }));
    EXPECT_EQ(model.stateLineText().toStdString(), "<codex_trust_state_waiting>");
    EXPECT_TRUE(model.showsTerminalCaption());

    // As Codex writes it: a rename onto config.toml, no final line feed.
    fakes.folder.write("config.toml.tmp", "[hooks.state]\n\n[hooks.state.\"" + codexHome +
                                              "/hooks.json:pre_tool_use:0:0\"]\ntrusted_hash = \"sha256:f4e6\"");
    // The watcher has to notice a file that is renamed into place as well as the direct writes and
    // the removal further down.
    ASSERT_EQ(std::rename(fakes.folder.file("config.toml.tmp").c_str(), fakes.folder.file("config.toml").c_str()), 0);
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return model.state() == CodexHookTrustState::trusted(); }, 5));
    EXPECT_EQ(model.stateLineKey(), "codex_trust_state_connected");
    EXPECT_FALSE(model.showsTerminalCaption());

    // This replaces the whole file, so the trust record goes as well; the switched-off feature
    // decides the state.
    fakes.folder.write("config.toml", "[features]\nhooks = false\n");
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return model.state() == CodexHookTrustState::featureOff(); }, 5));
    EXPECT_EQ(model.stateLineKey(), "codex_trust_state_feature_off");
    // The features section is gone again, and now the hook's own entry is disabled. That gives
    // turnedOffInCodex, a different state from featureOff.
    fakes.folder.write("config.toml", "[hooks.state.\"" + codexHome + "/hooks.json:pre_tool_use:0:0\"]\nenabled = false\n");
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return model.state() == CodexHookTrustState::turnedOffInCodex(); }, 5));
    EXPECT_EQ(model.stateLineKey(), "codex_trust_state_turned_off");

    // A fresh home: the hook arriving through the bridge is the proof.
    std::filesystem::remove(fakes.folder.file("config.toml"));
    // hooks.json is still there but nothing records trust any more, so the state returns to
    // waiting. The model must have read this before traffic is noted, or the proof would be made
    // against the old files.
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return model.state().waitsForTrust(); }, 5));
    model.noteHookTraffic("Stop");
    EXPECT_TRUE(model.state().waitsForTrust()) << "Stop has no handler of the app's here";
    model.noteHookTraffic("PreToolUse");
    EXPECT_EQ(model.stateLineKey(), "codex_trust_state_connected");
    // Disarming drops a read still in flight, so none is applied while the test's objects are
    // destroyed.
    model.disarm();
}

} // namespace torvel
