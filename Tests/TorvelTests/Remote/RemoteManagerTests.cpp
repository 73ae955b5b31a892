#include "Torvel/Remote/RemoteManager.h"

#include "Support/EventLoop.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/Bytes.h"

#include <QCoreApplication>

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace torvel {
namespace {

using Status = SSHForwarder::Status;

// Reports only what the test scripts; `connect` restarts as the real forwarder does.
class ScriptedForwarder : public SSHForwarder {
public:
    struct Start {
        RemoteHost host;
        std::string localSocketPath;
        std::string remoteSocketPath;
    };

    void connect(const RemoteHost& host, const std::string& localSocketPath,
                 const std::string& remoteSocketPath) override {
        setStatus(Status::disconnected());
        starts.push_back({host, localSocketPath, remoteSocketPath});
        setStatus(Status::connecting());
    }
    void disconnect() override {
        ++stops;
        setStatus(Status::disconnected());
    }
    void report(Status status) { setStatus(std::move(status)); }

    std::vector<Start> starts;
    int stops = 0;
};

class RecordingEndpoints : public RemoteForwardEndpoints {
public:
    std::optional<std::string> openRemoteEndpoint(const std::string& hostId) override {
        opened.push_back(hostId);
        if (!available) return std::nullopt;
        return "/run/torvel-test/remote-" + hostId + ".sock";
    }
    void closeRemoteEndpoint(const std::string& hostId) override { closed.push_back(hostId); }

    bool available = true;
    std::vector<std::string> opened;
    std::vector<std::string> closed;
};

struct Alarm {
    double seconds = 0;
    std::function<void()> task;
    bool cancelled = false;
};

RemoteHost makeHost(std::string id, bool autoConnect, std::optional<int> port = std::nullopt) {
    RemoteHost host;
    host.id = id;
    host.name = "Host " + id;
    host.host = id + ".example";
    host.user = "ada";
    host.port = port;
    host.autoConnect = autoConnect;
    return host;
}

std::string localPathFor(const std::string& id) { return "/run/torvel-test/remote-" + id + ".sock"; }

class RemoteManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(settings.folder.empty());
    }

    void TearDown() override {
        manager.reset();
        drain();
    }

    RemoteManager::Services services() {
        return RemoteManager::Services{
            .makeForwarder =
                [this] {
                    auto forwarder = std::make_shared<ScriptedForwarder>();
                    made.push_back(forwarder);
                    return forwarder;
                },
            .prepareRemoteSocketPath =
                [this](const RemoteHost& host, std::function<void(std::string)> done) {
                    preparations.push_back({host, std::move(done)});
                },
            .installAll =
                [this](const RemoteHost& host, const std::string& path, std::function<void(RemoteInstallResult)> done) {
                    installations.push_back({host, path, std::move(done)});
                },
            .scheduleAfter =
                [this](double seconds, std::function<void()> task) -> RemoteManager::Cancel {
                    auto alarm = std::make_shared<Alarm>(Alarm{seconds, std::move(task), false});
                    alarms.push_back(alarm);
                    return [alarm] { alarm->cancelled = true; };
                },
        };
    }

    RemoteManager& makeManager(const std::vector<RemoteHost>& stored = {}, bool withEndpoints = true) {
        if (!stored.empty()) {
            JSON document = JSON::array();
            for (const RemoteHost& host : stored) document.push_back(host.toJSON());
            storeDocument(document.dump());
        }
        manager = std::make_unique<RemoteManager>(services());
        if (withEndpoints) manager->setForwardEndpoints(&endpoints);
        manager->onDisconnect = [this](const std::string& id) { disconnects.push_back(id); };
        return *manager;
    }

    void storeDocument(const std::string& text) {
        SettingsStore::defaults()->set(bytesOf(text), RemoteManager::hostsKey);
    }
    std::optional<Bytes> storedDocument() const { return SettingsStore::defaults()->dataForKey(RemoteManager::hostsKey); }

    static void drain() {
        for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents();
    }

    // Answers every pending path preparation, oldest first.
    void preparePaths(const std::string& path = "/tmp/torvel-1000.sock") {
        auto pending = std::move(preparations);
        preparations.clear();
        for (auto& preparation : pending) preparation.done(path);
        drain();
    }

    ScriptedForwarder& forwarder(std::size_t index = 0) { return *made.at(index); }

    std::vector<std::shared_ptr<Alarm>> pendingAlarms() const {
        std::vector<std::shared_ptr<Alarm>> pending;
        for (const auto& alarm : alarms) {
            if (!alarm->cancelled && alarm->task) pending.push_back(alarm);
        }
        return pending;
    }
    // Fires the one pending alarm, as the clock would.
    void fireAlarm() {
        auto pending = pendingAlarms();
        ASSERT_EQ(pending.size(), 1u);
        auto task = std::move(pending[0]->task);
        pending[0]->task = nullptr;
        task();
        drain();
    }

    Status statusOf(const std::string& id) const {
        const auto found = manager->connectionStatus().find(id);
        return found == manager->connectionStatus().end() ? Status::disconnected() : found->second;
    }
    std::optional<std::string> messageOf(const std::string& id) const {
        const auto found = manager->lastMessage().find(id);
        if (found == manager->lastMessage().end()) return std::nullopt;
        return found->second;
    }
    bool installing(const std::string& id) const {
        const auto found = manager->installRunning().find(id);
        return found != manager->installRunning().end() && found->second;
    }

    // Connects the host and lets its forwarder come up.
    void bringUp(const std::string& id, const std::string& remotePath = "/tmp/torvel-1000.sock") {
        manager->connect(id);
        preparePaths(remotePath);
        made.back()->report(Status::connected());
        drain();
    }

    struct Preparation {
        RemoteHost host;
        std::function<void(std::string)> done;
    };
    struct Installation {
        RemoteHost host;
        std::string remoteSocketPath;
        std::function<void(RemoteInstallResult)> done;
    };

    torvel::testing::TemporarySettings settings;
    RecordingEndpoints endpoints;
    std::vector<std::shared_ptr<ScriptedForwarder>> made;
    std::vector<Preparation> preparations;
    std::vector<Installation> installations;
    std::vector<std::shared_ptr<Alarm>> alarms;
    std::vector<std::string> disconnects;
    std::unique_ptr<RemoteManager> manager;
};

// ---- the stored list ----

TEST_F(RemoteManagerTest, loadsTheStoredListWholeOrNotAtAll) {
    const std::string partial =
        R"([{"id":"A","name":"a","host":"a.example","user":"","identityFile":"","autoConnect":true},)"
        R"({"id":"B","name":"b","host":"b.example","user":"ada","port":2200,"identityFile":"","autoConnect":false,"extra":1}])";
    const std::string oneWithoutAutoConnect =
        R"([{"id":"A","name":"a","host":"a.example","user":"","identityFile":"","autoConnect":true},)"
        R"({"id":"B","name":"b","host":"b.example","user":"","identityFile":""}])";
    const std::string sameIdTwice =
        R"([{"id":"A","name":"first","host":"a","user":"","identityFile":"","autoConnect":false},)"
        R"({"id":"A","name":"second","host":"b","user":"","identityFile":"","autoConnect":false}])";
    struct Case {
        const char* label;
        std::optional<std::string> document;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"no value", std::nullopt, {}},
        {"without authSocket and cwdFilter", partial, {"a", "b"}},
        {"one element lacks autoConnect", oneWithoutAutoConnect, {}},
        {"not JSON", std::string("[{"), {}},
        {"not an array", std::string(R"({"id":"A"})"), {}},
        {"two hosts with one id", sameIdTwice, {"first", "second"}},
    };
    for (const Case& c : cases) {
        if (c.document) storeDocument(*c.document);
        else SettingsStore::defaults()->removeObject(RemoteManager::hostsKey);
        const auto before = storedDocument();
        RemoteManager loaded(services());
        std::vector<std::string> names;
        for (const RemoteHost& host : loaded.hosts()) names.push_back(host.name);
        EXPECT_EQ(names, c.names) << c.label;
        EXPECT_EQ(storedDocument(), before) << c.label << ": loading never writes";
    }

    storeDocument(partial);
    RemoteManager loaded(services());
    ASSERT_EQ(loaded.hosts().size(), 2u);
    EXPECT_EQ(loaded.hosts()[0].authSocket, "");
    EXPECT_EQ(loaded.hosts()[0].cwdFilter, "");
    EXPECT_EQ(loaded.hosts()[0].port, std::nullopt);
    EXPECT_EQ(loaded.hosts()[1].port, 2200);
}

TEST_F(RemoteManagerTest, savesAfterEachChangeOfTheListOnly) {
    RemoteManager& remote = makeManager();
    int hostsSignals = 0;
    QObject::connect(&remote, &RemoteManager::hostsChanged, [&] { ++hostsSignals; });

    const RemoteHost a = makeHost("A", true, 2222);
    const RemoteHost b = makeHost("B", false);
    remote.addHost(a);
    remote.addHost(b);
    EXPECT_EQ(hostsSignals, 2);
    EXPECT_TRUE(made.empty()) << "adding never connects";
    EXPECT_TRUE(remote.connectionStatus().empty());
    {
        RemoteManager reread(services());
        EXPECT_EQ(reread.hosts(), (std::vector<RemoteHost>{a, b}));
    }

    const auto afterAdding = storedDocument();
    RemoteHost stranger = makeHost("Z", true);
    remote.updateHost(stranger);
    EXPECT_EQ(remote.hosts(), (std::vector<RemoteHost>{a, b}));
    EXPECT_EQ(hostsSignals, 2);
    remote.connect("A");
    preparePaths();
    forwarder().report(Status::failed("boom"));
    drain();
    remote.disconnect("A");
    drain();
    EXPECT_EQ(storedDocument(), afterAdding) << "connecting, failing and disconnecting never write";

    remote.removeHost("A");
    RemoteManager reread(services());
    EXPECT_EQ(reread.hosts(), (std::vector<RemoteHost>{b}));
}

// ---- connecting ----

TEST_F(RemoteManagerTest, startupConnectsOnlyAutoConnectHostsThroughTheirOwnEndpoint) {
    RemoteManager& remote = makeManager({makeHost("A", true, 2222), makeHost("M", false)});
    int statusSignals = 0;
    QObject::connect(&remote, &RemoteManager::connectionStatusChanged, [&] { ++statusSignals; });

    remote.startup();
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(preparations.size(), 1u);
    EXPECT_EQ(preparations[0].host.id, "A");
    EXPECT_EQ(endpoints.opened, std::vector<std::string>{"A"});
    EXPECT_EQ(statusOf("A"), Status::connecting());
    EXPECT_EQ(messageOf("A"), "ada@A.example:2222");
    EXPECT_EQ(remote.connectionStatus().count("M"), 0u);
    EXPECT_EQ(statusSignals, 1);

    preparePaths("/tmp/torvel-501.sock");
    ASSERT_EQ(forwarder().starts.size(), 1u);
    EXPECT_EQ(forwarder().starts[0].localSocketPath, localPathFor("A"));
    EXPECT_EQ(forwarder().starts[0].remoteSocketPath, "/tmp/torvel-501.sock");

    forwarder().report(Status::connected());
    EXPECT_EQ(statusOf("A"), Status::connecting()) << "reports are handled on a later turn";
    drain();
    EXPECT_EQ(statusOf("A"), Status::connected());
    ASSERT_EQ(installations.size(), 1u);
    EXPECT_EQ(installations[0].remoteSocketPath, "/tmp/torvel-501.sock");
    EXPECT_TRUE(installing("A"));
}

TEST_F(RemoteManagerTest, refusesAnUnusableTargetWithoutRetrying) {
    RemoteHost blank = makeHost("E", true);
    blank.user = " ";
    blank.host = "\t";
    RemoteHost optionLike = makeHost("O", true);
    optionLike.user = "";
    optionLike.host = "-oProxyCommand=touch /tmp/pwned";
    RemoteManager& remote = makeManager({blank, optionLike});

    remote.startup();
    for (const char* id : {"E", "O"}) {
        EXPECT_EQ(statusOf(id), Status::failed("invalid host")) << id;
        EXPECT_EQ(messageOf(id), "invalid host") << id;
    }
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(preparations.empty());
    EXPECT_TRUE(endpoints.opened.empty());
    EXPECT_TRUE(alarms.empty());
}

TEST_F(RemoteManagerTest, failsLikeAnyFailureWhenTheHookSocketIsUnavailable) {
    for (const bool serverPresent : {false, true}) {
        made.clear();
        alarms.clear();
        disconnects.clear();
        endpoints.available = !serverPresent;  // a server that cannot open a socket
        RemoteManager& remote = makeManager({makeHost("A", true)}, serverPresent);
        remote.connect("A");
        EXPECT_EQ(statusOf("A"), Status::failed("hook socket unavailable"));
        EXPECT_TRUE(made.empty());
        EXPECT_TRUE(preparations.empty());
        EXPECT_EQ(disconnects, std::vector<std::string>{"A"});
        ASSERT_EQ(pendingAlarms().size(), 1u);
        EXPECT_EQ(pendingAlarms()[0]->seconds, 5);
        EXPECT_EQ(messageOf("A"), "Reconnecting in 5s (attempt 1/10)");

        endpoints.available = true;
        manager->setForwardEndpoints(&endpoints);
        fireAlarm();
        EXPECT_EQ(made.size(), 1u) << "the retry connects once the socket is there";
        EXPECT_EQ(preparations.size(), 1u);
        preparations.clear();
    }
}

// ---- reconnection ----

TEST_F(RemoteManagerTest, backsOffToFiveMinutesAndGivesUpAfterTenAttempts) {
    RemoteManager& remote = makeManager({makeHost("A", true)});
    remote.connect("A");
    preparePaths();

    std::vector<double> delays;
    std::vector<std::string> messages;
    for (int failure = 1; failure <= 10; ++failure) {
        forwarder().report(Status::failed("ssh: connect to host A.example port 22: Connection refused"));
        drain();
        EXPECT_EQ(statusOf("A"), Status::failed("ssh: connect to host A.example port 22: Connection refused"));
        ASSERT_EQ(pendingAlarms().size(), 1u) << failure;
        delays.push_back(pendingAlarms()[0]->seconds);
        messages.push_back(*messageOf("A"));
        fireAlarm();
        EXPECT_EQ(statusOf("A"), Status::connecting());
        preparePaths();
    }
    EXPECT_EQ(delays, (std::vector<double>{5, 15, 45, 120, 300, 300, 300, 300, 300, 300}));
    EXPECT_EQ(messages[1], "Reconnecting in 15s (attempt 2/10)");
    EXPECT_EQ(messages[9], "Reconnecting in 300s (attempt 10/10)");
    EXPECT_EQ(made.size(), 1u) << "automatic attempts reuse the host's forwarder";

    for (int extra = 0; extra < 2; ++extra) {
        forwarder().report(Status::failed("ssh exited (255)"));
        drain();
        EXPECT_TRUE(pendingAlarms().empty());
        EXPECT_EQ(messageOf("A"), "Gave up after 10 reconnect attempts");
        forwarder().report(Status::connecting());  // only a change of status is reported
        drain();
    }

    remote.connect("A");
    preparePaths();
    forwarder().report(Status::failed("ssh exited (255)"));
    drain();
    ASSERT_EQ(pendingAlarms().size(), 1u);
    EXPECT_EQ(pendingAlarms()[0]->seconds, 5) << "Connect starts the count again";
}

TEST_F(RemoteManagerTest, aSuccessStartsTheCountAgainAndAManualHostIsNotRetried) {
    RemoteManager& remote = makeManager({makeHost("A", true), makeHost("M", false)});
    remote.connect("A");
    preparePaths();
    for (int failure = 0; failure < 2; ++failure) {
        forwarder().report(Status::failed("down"));
        drain();
        fireAlarm();
        preparePaths();
    }
    forwarder().report(Status::connected());
    drain();
    forwarder().report(Status::failed("ssh exited (255)"));
    drain();
    ASSERT_EQ(pendingAlarms().size(), 1u);
    EXPECT_EQ(pendingAlarms()[0]->seconds, 5);
    EXPECT_EQ(messageOf("A"), "Reconnecting in 5s (attempt 1/10)");

    alarms.clear();
    remote.connect("M");
    preparePaths();
    forwarder(1).report(Status::failed("Permission denied (publickey)."));
    drain();
    EXPECT_EQ(statusOf("M"), Status::failed("Permission denied (publickey)."));
    EXPECT_EQ(messageOf("M"), "Permission denied (publickey).");
    EXPECT_TRUE(pendingAlarms().empty());
    EXPECT_EQ(disconnects.back(), "M");
}

TEST_F(RemoteManagerTest, connectCancelsAPendingReconnectionAndStartsAtOnce) {
    RemoteManager& remote = makeManager({makeHost("A", true)});
    remote.connect("A");
    preparePaths();
    forwarder().report(Status::failed("down"));
    drain();
    fireAlarm();
    preparePaths();
    forwarder().report(Status::failed("down"));
    drain();
    ASSERT_EQ(pendingAlarms().size(), 1u);
    const auto stale = pendingAlarms()[0];
    EXPECT_EQ(stale->seconds, 15);

    remote.connect("A");
    EXPECT_TRUE(stale->cancelled);
    EXPECT_EQ(preparations.size(), 1u);
    EXPECT_EQ(statusOf("A"), Status::connecting());

    // Even a timer that fires after its cancellation starts nothing.
    stale->task();
    drain();
    EXPECT_EQ(preparations.size(), 1u);

    preparePaths();
    forwarder().report(Status::failed("down"));
    drain();
    ASSERT_EQ(pendingAlarms().size(), 1u);
    EXPECT_EQ(pendingAlarms()[0]->seconds, 5);
}

// ---- editing and removing ----

TEST_F(RemoteManagerTest, updateHostReconnectsOnlyAConnectedHostWhoseConnectionChanged) {
    RemoteManager& remote = makeManager({makeHost("A", false), makeHost("F", true)});
    bringUp("A");

    RemoteHost renamed = remote.hosts()[0];
    renamed.name = "Renamed";
    renamed.cwdFilter = "/srv";
    renamed.autoConnect = true;
    remote.updateHost(renamed);
    drain();
    EXPECT_EQ(RemoteManager(services()).hosts()[0].name, "Renamed");
    EXPECT_EQ(forwarder(0).stops, 0);
    EXPECT_TRUE(preparations.empty());
    EXPECT_EQ(statusOf("A"), Status::connected());

    RemoteHost moved = remote.hosts()[0];
    moved.port = 2222;
    remote.updateHost(moved);
    EXPECT_EQ(RemoteManager(services()).hosts()[0].port, 2222);
    EXPECT_EQ(forwarder(0).stops, 1);
    ASSERT_EQ(preparations.size(), 1u);
    EXPECT_EQ(preparations[0].host.port, 2222);
    EXPECT_EQ(messageOf("A"), "ada@A.example:2222");
    preparations.clear();

    // A failed host is not reconnected at once; its pending retry reads the new record.
    remote.connect("F");
    preparePaths();
    made.back()->report(Status::failed("down"));
    drain();
    RemoteHost failedMoved = remote.hosts()[1];
    failedMoved.port = 2200;
    remote.updateHost(failedMoved);
    EXPECT_TRUE(preparations.empty());
    fireAlarm();
    ASSERT_EQ(preparations.size(), 1u);
    EXPECT_EQ(preparations[0].host.port, 2200);
    EXPECT_EQ(messageOf("F"), "ada@F.example:2200");
}

TEST_F(RemoteManagerTest, removingAHostWithAPendingReconnectionStopsEverything) {
    RemoteManager& remote = makeManager({makeHost("A", true), makeHost("B", false)});
    remote.connect("A");
    preparePaths();
    forwarder().report(Status::failed("down"));
    drain();
    const auto pending = pendingAlarms();
    ASSERT_EQ(pending.size(), 1u);
    disconnects.clear();

    remote.removeHost("A");
    EXPECT_TRUE(pending[0]->cancelled);
    EXPECT_EQ(forwarder().stops, 1);
    EXPECT_EQ(endpoints.closed, std::vector<std::string>{"A"});
    EXPECT_EQ(disconnects.front(), "A");
    pending[0]->task();
    drain();
    EXPECT_TRUE(preparations.empty());
    EXPECT_EQ(statusOf("A"), Status::disconnected());
    ASSERT_EQ(remote.connectionStatus().count("A"), 1u);
    EXPECT_FALSE(messageOf("A").has_value());
    EXPECT_FALSE(installing("A"));
    EXPECT_EQ(RemoteManager(services()).hosts(), (std::vector<RemoteHost>{makeHost("B", false)}));
}

TEST_F(RemoteManagerTest, shutdownDisconnectsEveryHostInOrder) {
    RemoteManager& remote = makeManager({makeHost("A", true), makeHost("B", true), makeHost("C", false)});
    remote.startup();
    preparePaths();
    forwarder(0).report(Status::connected());
    drain();
    disconnects.clear();

    remote.shutdown();
    EXPECT_EQ(disconnects, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(forwarder(0).stops, 1);
    EXPECT_EQ(forwarder(1).stops, 1);
    for (const char* id : {"A", "B", "C"}) EXPECT_EQ(statusOf(id), Status::disconnected()) << id;
    EXPECT_EQ(endpoints.closed, (std::vector<std::string>{"A", "B", "C"}));
    drain();
    for (const char* id : {"A", "B", "C"}) EXPECT_EQ(statusOf(id), Status::disconnected()) << id;
}

// ---- hook installation ----

TEST_F(RemoteManagerTest, installationResultIsShownAndAFailureKeepsTheForwardUp) {
    RemoteManager& remote = makeManager({makeHost("A", true), makeHost("B", true)});
    bringUp("A", "/tmp/torvel-1000.sock");
    bringUp("B", "/tmp/torvel-1001.sock");
    ASSERT_EQ(installations.size(), 2u);
    EXPECT_EQ(installations[1].remoteSocketPath, "/tmp/torvel-1001.sock");
    EXPECT_TRUE(installing("A"));
    disconnects.clear();

    const RemoteInstallResult installed{RemoteInstallResult::Installed{}};
    installations[0].done(installed);
    EXPECT_EQ(statusOf("A"), Status::connected());
    EXPECT_EQ(messageOf("A"), installed.message());
    EXPECT_FALSE(installing("A"));

    const RemoteInstallResult refused{RemoteInstallResult::InstallFailed{"python3: not found"}};
    installations[1].done(refused);
    drain();
    EXPECT_EQ(statusOf("B"), Status::failed(refused.message()));
    EXPECT_EQ(messageOf("B"), refused.message());
    EXPECT_FALSE(installing("B"));
    EXPECT_EQ(forwarder(1).stops, 0);
    EXPECT_TRUE(pendingAlarms().empty());
    EXPECT_TRUE(disconnects.empty());

    remote.reconnect("B");
    preparePaths("/tmp/torvel-1001.sock");
    made.back()->report(Status::connected());
    drain();
    EXPECT_EQ(installations.size(), 3u) << "Reconnect installs again";
}

TEST_F(RemoteManagerTest, dropsTheInstallationResultOfAConnectionThatEnded) {
    struct Case {
        const char* label;
        std::function<void(RemoteManager&, ScriptedForwarder&)> end;
        Status statusAfter;
    };
    const std::vector<Case> cases = {
        {"disconnected", [](RemoteManager& m, ScriptedForwarder&) { m.disconnect("A"); }, Status::disconnected()},
        {"tunnel failed", [](RemoteManager&, ScriptedForwarder& f) { f.report(Status::failed("ssh exited (255)")); },
         Status::failed("ssh exited (255)")},
        {"reconnected", [](RemoteManager& m, ScriptedForwarder&) { m.reconnect("A"); }, Status::connecting()},
    };
    for (const Case& c : cases) {
        made.clear();
        installations.clear();
        preparations.clear();
        RemoteManager& remote = makeManager({makeHost("A", false)});
        bringUp("A");
        ASSERT_EQ(installations.size(), 1u) << c.label;
        c.end(remote, *made.back());
        drain();
        const auto message = messageOf("A");
        installations[0].done(RemoteInstallResult{RemoteInstallResult::UploadFailed{"timed out"}});
        drain();
        EXPECT_EQ(statusOf("A"), c.statusAfter) << c.label;
        EXPECT_EQ(messageOf("A"), message) << c.label;
        EXPECT_FALSE(installing("A")) << c.label;
    }
}

// ---- stale starts and reports ----

TEST_F(RemoteManagerTest, dropsAStartWhoseHostWentAwayWhileItsPathWasPrepared) {
    struct Case {
        const char* label;
        std::function<void(RemoteManager&)> action;
        Status statusAfter;
    };
    const std::vector<Case> cases = {
        {"disconnected", [](RemoteManager& m) { m.disconnect("A"); }, Status::disconnected()},
        {"removed", [](RemoteManager& m) { m.removeHost("A"); }, Status::disconnected()},
        {"reconnected", [](RemoteManager& m) { m.reconnect("A"); }, Status::connecting()},
    };
    for (const Case& c : cases) {
        made.clear();
        preparations.clear();
        installations.clear();
        RemoteManager& remote = makeManager({makeHost("A", true)});
        remote.connect("A");
        ASSERT_EQ(preparations.size(), 1u);
        auto stale = std::move(preparations[0]);
        preparations.clear();

        c.action(remote);
        drain();
        stale.done("/tmp/torvel-stale.sock");
        drain();
        EXPECT_TRUE(forwarder(0).starts.empty()) << c.label << ": no tunnel that nothing owns";
        EXPECT_EQ(statusOf("A"), c.statusAfter) << c.label;

        if (!preparations.empty()) {
            preparePaths("/tmp/torvel-fresh.sock");
            ASSERT_EQ(made.size(), 2u);
            ASSERT_EQ(forwarder(1).starts.size(), 1u);
            forwarder(1).report(Status::connected());
            drain();
            ASSERT_EQ(installations.size(), 1u);
            EXPECT_EQ(installations[0].remoteSocketPath, "/tmp/torvel-fresh.sock") << c.label;
        }
    }
}

TEST_F(RemoteManagerTest, ignoresReportsOfAForwarderThatWasReplacedOrDropped) {
    RemoteManager& remote = makeManager({makeHost("A", true)});
    bringUp("A");

    // The old tunnel's exit, reported after Reconnect replaced it.
    remote.reconnect("A");
    drain();
    forwarder(0).report(Status::failed("ssh exited (143)"));
    drain();
    EXPECT_EQ(statusOf("A"), Status::connecting());
    EXPECT_TRUE(pendingAlarms().empty());

    // A report made while registered but handled after the forwarder was replaced.
    preparePaths();
    forwarder(1).report(Status::failed("ssh exited (255)"));
    remote.reconnect("A");
    drain();
    EXPECT_EQ(statusOf("A"), Status::connecting());
    EXPECT_TRUE(pendingAlarms().empty());
    EXPECT_EQ(messageOf("A"), "ada@A.example");

    // After a plain disconnect, only the stop it made is told; later reports change nothing.
    preparePaths();
    disconnects.clear();
    remote.disconnect("A");
    EXPECT_EQ(disconnects, std::vector<std::string>{"A"});
    drain();
    EXPECT_EQ(disconnects, (std::vector<std::string>{"A", "A"}));
    forwarder(2).report(Status::connected());
    drain();
    EXPECT_EQ(statusOf("A"), Status::disconnected());
    EXPECT_EQ(installations.size(), 1u) << "no installation for a dropped tunnel";
    EXPECT_EQ(disconnects.size(), 2u);
}

// ---- the production timer ----

TEST(RemoteManagerScheduler, continuousClockRunsTasksLaterAndHonoursCancellation) {
    const RemoteManager::Scheduler schedule = RemoteManager::continuousClockScheduler();
    bool ran = false;
    bool cancelledRan = false;
    schedule(0.05, [&] { ran = true; });
    const RemoteManager::Cancel cancel = schedule(0.05, [&] { cancelledRan = true; });
    cancel();
    EXPECT_FALSE(ran) << "never inline";
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return ran; }, 2));
    testing::runEventLoopFor(0.2);
    EXPECT_FALSE(cancelledRan);
}

} // namespace
} // namespace torvel
