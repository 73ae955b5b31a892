#pragma once

#include "Torvel/Remote/RemoteForwardEndpoints.h"
#include "Torvel/Remote/RemoteHost.h"
#include "Torvel/Remote/RemoteInstallResult.h"
#include "Torvel/Remote/SSHForwarder.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The app's single owner of remote hosts: keeps and stores the list, runs one reverse forward per
// connected host, installs the hooks each time a forward comes up, publishes each host's state for
// the settings window and reconnects auto-connect hosts after a failure. Main thread only.
class RemoteManager : public QObject {
    Q_OBJECT
public:
    using ForwarderFactory = std::function<std::shared_ptr<SSHForwarder>()>;
    // Each completion is called later, on the main thread.
    using PrepareRemoteSocketPath =
        std::function<void(const RemoteHost& host, std::function<void(std::string remoteSocketPath)> done)>;
    using InstallAll = std::function<void(const RemoteHost& host, const std::string& remoteSocketPath,
                                          std::function<void(RemoteInstallResult result)> done)>;
    using Cancel = std::function<void()>;
    // Runs `task` on the main thread after `seconds`, never inline; the returned function cancels it.
    using Scheduler = std::function<Cancel(double seconds, std::function<void()> task)>;

    struct Services {
        ForwarderFactory makeForwarder;
        PrepareRemoteSocketPath prepareRemoteSocketPath;
        InstallAll installAll;
        Scheduler scheduleAfter;
    };

    static constexpr std::string_view hostsKey = "remoteHosts";
    static constexpr std::array<int, 5> reconnectBackoffSeconds = {5, 15, 45, 120, 300};
    static constexpr int reconnectAttemptLimit = 10;
    // Where the hooks are pointed when no prepared path is recorded for the connection.
    static constexpr std::string_view fallbackRemoteSocketPath = "/tmp/torvel.sock";

    // The app's instance with the production services, made (and loaded) on first use.
    static RemoteManager& shared();
    // Delays measured on the boot clock, so time spent suspended counts.
    static Scheduler continuousClockScheduler();

    // Loads the stored list.
    explicit RemoteManager(Services services, QObject* parent = nullptr);
    ~RemoteManager() override;

    // The local ends of the forwards (the hook server, which the app makes later). Not owned.
    void setForwardEndpoints(RemoteForwardEndpoints* endpoints);

    // Told the host id whenever a host's connection ends or is stopped.
    std::function<void(const std::string& hostId)> onDisconnect;

    const std::vector<RemoteHost>& hosts() const { return hostList; }
    // A host without an entry counts as disconnected.
    const std::map<std::string, SSHForwarder::Status>& connectionStatus() const { return statusByHost; }
    const std::map<std::string, bool>& installRunning() const { return installByHost; }
    const std::map<std::string, std::string>& lastMessage() const { return messageByHost; }

    void startup();
    void shutdown();
    // Appends and saves; never connects.
    void addHost(const RemoteHost& host);
    void connect(const std::string& id);
    void reconnect(const std::string& id);
    void disconnect(const std::string& id);
    void updateHost(const RemoteHost& host);
    void removeHost(const std::string& id);

Q_SIGNALS:
    void hostsChanged();
    void connectionStatusChanged();
    void installRunningChanged();
    void lastMessageChanged();

private:
    struct ReconnectTask {
        std::uint64_t token = 0;
        Cancel cancel;
    };

    void load();
    void save();
    const RemoteHost* findHost(const std::string& id) const;

    void connectInternal(const std::string& id);
    void startForwarder(const std::weak_ptr<SSHForwarder>& forwarder, const RemoteHost& record,
                        const std::string& localSocketPath, const std::string& remoteSocketPath);
    void receiveReport(const std::weak_ptr<SSHForwarder>& forwarder, const SSHForwarder::Status& status,
                       const RemoteHost& record, bool producedByDisconnect);
    void handleStatusChange(const SSHForwarder::Status& status, const RemoteHost& record);
    void installHooks(const RemoteHost& record, std::uint64_t installToken);
    void finishInstall(const std::string& id, std::uint64_t installToken, const RemoteInstallResult& result);
    void scheduleReconnect(const RemoteHost& record);
    void cancelScheduledReconnect(const std::string& id);
    bool isRegistered(const std::string& id, const std::shared_ptr<SSHForwarder>& forwarder) const;

    void setStatus(const std::string& id, const SSHForwarder::Status& status);
    void setInstallRunning(const std::string& id, bool running);
    void setMessage(const std::string& id, const std::string& message);
    void removeMessage(const std::string& id);
    void tellDisconnect(const std::string& id);

    Services services;
    RemoteForwardEndpoints* endpoints = nullptr;

    std::vector<RemoteHost> hostList;
    std::map<std::string, SSHForwarder::Status> statusByHost;
    std::map<std::string, bool> installByHost;
    std::map<std::string, std::string> messageByHost;

    std::map<std::string, std::shared_ptr<SSHForwarder>> forwarders;
    std::map<std::string, std::string> remoteSocketPaths;
    std::map<std::string, ReconnectTask> reconnectTasks;
    std::map<std::string, int> reconnectAttempts;
    // The installation whose result may still be shown; a stopped or restarted connection drops it.
    std::map<std::string, std::uint64_t> installTokens;
    std::uint64_t nextToken = 1;
    // Set while `disconnect(id)` stops this forwarder, so its own `disconnected` report is told apart.
    const SSHForwarder* disconnectingForwarder = nullptr;
};

} // namespace torvel
