#include "Torvel/Remote/RemoteManager.h"

#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/JSONWriting.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <optional>
#include <utility>

namespace torvel {

namespace {

using Status = SSHForwarder::Status;

constexpr const char* invalidHostText = "invalid host";
constexpr const char* hookSocketUnavailableText = "hook socket unavailable";

std::string reconnectingText(int delaySeconds, int attempt) {
    return "Reconnecting in " + std::to_string(delaySeconds) + "s (attempt " + std::to_string(attempt) + "/" +
           std::to_string(RemoteManager::reconnectAttemptLimit) + ")";
}

std::string gaveUpText() {
    return "Gave up after " + std::to_string(RemoteManager::reconnectAttemptLimit) + " reconnect attempts";
}

bool connectionDiffers(const RemoteHost& old, const RemoteHost& updated) {
    return old.host != updated.host || old.user != updated.user || old.port != updated.port ||
           old.identityFile != updated.identityFile || old.authSocket != updated.authSocket;
}

} // namespace

RemoteManager::RemoteManager(Services services, QObject* parent) : QObject(parent), services(std::move(services)) {
    load();
}

RemoteManager::~RemoteManager() {
    for (auto& [id, task] : reconnectTasks) {
        if (task.cancel) task.cancel();
    }
    // The forwarders end their tunnels as they are released; nothing may report into a manager
    // that is half gone.
    for (auto& [id, forwarder] : forwarders) forwarder->onStatusChange = nullptr;
}

void RemoteManager::setForwardEndpoints(RemoteForwardEndpoints* newEndpoints) { endpoints = newEndpoints; }

// ---- the stored list ----

void RemoteManager::load() {
    hostList.clear();
    const auto defaults = SettingsStore::defaults();
    if (!defaults) return;
    const auto data = defaults->dataForKey(hostsKey);
    if (!data) return;
    const auto document = JSONReading::parse(asStringView(*data));
    if (!document || !document->is_array()) return;
    std::vector<RemoteHost> decoded;
    for (const JSON& element : *document) {
        auto host = RemoteHost::fromJSON(element);
        // One bad element drops the whole list; the stored value stays until the next save.
        if (!host) return;
        decoded.push_back(std::move(*host));
    }
    hostList = std::move(decoded);
}

void RemoteManager::save() {
    JSON document = JSON::array();
    for (const RemoteHost& host : hostList) document.push_back(host.toJSON());
    const std::optional<std::string> text = JSONWriting::write(document);
    if (!text) return;  // text that is not UTF-8 cannot be written as JSON
    if (const auto defaults = SettingsStore::defaults()) defaults->set(bytesOf(*text), hostsKey);
}

const RemoteHost* RemoteManager::findHost(const std::string& id) const {
    const auto found = std::find_if(hostList.begin(), hostList.end(), [&](const RemoteHost& h) { return h.id == id; });
    return found == hostList.end() ? nullptr : &*found;
}

// ---- public operations ----

void RemoteManager::startup() {
    const std::vector<RemoteHost> snapshot = hostList;
    for (const RemoteHost& host : snapshot) {
        if (host.autoConnect) connect(host.id);
    }
}

void RemoteManager::shutdown() {
    const std::vector<RemoteHost> snapshot = hostList;
    for (const RemoteHost& host : snapshot) disconnect(host.id);
}

void RemoteManager::addHost(const RemoteHost& host) {
    hostList.push_back(host);
    Q_EMIT hostsChanged();
    save();
}

void RemoteManager::connect(const std::string& id) {
    cancelScheduledReconnect(id);
    reconnectAttempts.erase(id);
    connectInternal(id);
}

void RemoteManager::reconnect(const std::string& id) {
    disconnect(id);
    connect(id);
}

void RemoteManager::disconnect(const std::string& id) {
    cancelScheduledReconnect(id);
    reconnectAttempts.erase(id);
    if (const auto found = forwarders.find(id); found != forwarders.end()) {
        const std::shared_ptr<SSHForwarder> forwarder = found->second;
        disconnectingForwarder = forwarder.get();
        forwarder->disconnect();
        disconnectingForwarder = nullptr;
    }
    forwarders.erase(id);
    remoteSocketPaths.erase(id);
    installTokens.erase(id);
    if (endpoints) endpoints->closeRemoteEndpoint(id);
    setStatus(id, Status::disconnected());
    setInstallRunning(id, false);
    tellDisconnect(id);
}

void RemoteManager::updateHost(const RemoteHost& host) {
    const auto found = std::find_if(hostList.begin(), hostList.end(), [&](const RemoteHost& h) { return h.id == host.id; });
    if (found == hostList.end()) return;
    const auto status = statusByHost.find(host.id);
    const bool wasConnected = status != statusByHost.end() && status->second == Status::connected();
    const RemoteHost old = *found;
    *found = host;
    Q_EMIT hostsChanged();
    save();
    if (wasConnected && connectionDiffers(old, host)) reconnect(host.id);
}

void RemoteManager::removeHost(const std::string& id) {
    disconnect(id);
    const auto removed = std::erase_if(hostList, [&](const RemoteHost& h) { return h.id == id; });
    if (removed > 0) Q_EMIT hostsChanged();
    setStatus(id, Status::disconnected());
    setInstallRunning(id, false);
    removeMessage(id);
    save();
}

// ---- connecting ----

void RemoteManager::connectInternal(const std::string& id) {
    const RemoteHost* found = findHost(id);
    if (!found) return;
    const RemoteHost record = *found;

    if (!record.hasUsableSSHTarget()) {
        setStatus(id, Status::failed(invalidHostText));
        setMessage(id, invalidHostText);
        return;
    }

    std::optional<std::string> localSocketPath;
    if (endpoints) localSocketPath = endpoints->openRemoteEndpoint(id);
    if (!localSocketPath) {
        // A tunnel of an earlier start would now lead nowhere; the next start makes a fresh one.
        if (const auto stale = forwarders.find(id); stale != forwarders.end()) {
            const std::shared_ptr<SSHForwarder> forwarder = std::move(stale->second);
            forwarders.erase(stale);
            remoteSocketPaths.erase(id);
            forwarder->disconnect();
        }
        handleStatusChange(Status::failed(hookSocketUnavailableText), record);
        return;
    }

    std::shared_ptr<SSHForwarder>& slot = forwarders[id];
    if (!slot) slot = services.makeForwarder();
    const std::shared_ptr<SSHForwarder> forwarder = slot;
    const std::weak_ptr<SSHForwarder> weakForwarder = forwarder;
    const SSHForwarder* identity = forwarder.get();
    const QPointer<RemoteManager> self(this);
    forwarder->onStatusChange = [self, weakForwarder, identity, record](const Status& status) {
        if (!self) return;
        // Told now, while the report is being made: only disconnect(id) sets this around its call.
        const bool producedByDisconnect = self->disconnectingForwarder == identity;
        QMetaObject::invokeMethod(
            self.data(),
            [self, weakForwarder, record, status, producedByDisconnect] {
                if (self) self->receiveReport(weakForwarder, status, record, producedByDisconnect);
            },
            Qt::QueuedConnection);
    };

    setStatus(id, Status::connecting());
    std::string message = record.sshTarget();
    if (record.port) message += ":" + std::to_string(*record.port);
    setMessage(id, message);

    services.prepareRemoteSocketPath(
        record, [self, weakForwarder, record, local = *localSocketPath](std::string remoteSocketPath) {
            if (self) self->startForwarder(weakForwarder, record, local, remoteSocketPath);
        });
}

void RemoteManager::startForwarder(const std::weak_ptr<SSHForwarder>& weakForwarder, const RemoteHost& record,
                                   const std::string& localSocketPath, const std::string& remoteSocketPath) {
    const auto forwarder = weakForwarder.lock();
    // Disconnected, reconnected or removed while the path was prepared: nothing would own this tunnel.
    if (!forwarder || !isRegistered(record.id, forwarder)) return;
    remoteSocketPaths[record.id] = remoteSocketPath;
    forwarder->connect(record, localSocketPath, remoteSocketPath);
}

bool RemoteManager::isRegistered(const std::string& id, const std::shared_ptr<SSHForwarder>& forwarder) const {
    const auto found = forwarders.find(id);
    return found != forwarders.end() && found->second == forwarder;
}

void RemoteManager::receiveReport(const std::weak_ptr<SSHForwarder>& weakForwarder, const Status& status,
                                  const RemoteHost& record, bool producedByDisconnect) {
    const auto forwarder = weakForwarder.lock();
    if (!forwarder || !isRegistered(record.id, forwarder)) {
        // A replaced or dropped forwarder no longer speaks for the host. The stop that
        // disconnect(id) made is still told, unless a newer connection owns the host by now.
        if (!producedByDisconnect || forwarders.count(record.id) > 0) return;
    }
    handleStatusChange(status, record);
}

void RemoteManager::handleStatusChange(const Status& status, const RemoteHost& record) {
    const std::string& id = record.id;
    setStatus(id, status);
    switch (status.kind) {
    case Status::Kind::disconnected:
        installTokens.erase(id);
        setInstallRunning(id, false);
        tellDisconnect(id);
        break;
    case Status::Kind::connecting:
        break;
    case Status::Kind::connected: {
        reconnectAttempts.erase(id);
        cancelScheduledReconnect(id);
        const std::uint64_t token = nextToken++;
        installTokens[id] = token;
        QMetaObject::invokeMethod(
            this, [this, record, token] { installHooks(record, token); }, Qt::QueuedConnection);
        break;
    }
    case Status::Kind::failed:
        installTokens.erase(id);
        setInstallRunning(id, false);
        setMessage(id, status.message);
        tellDisconnect(id);
        scheduleReconnect(record);
        break;
    }
}

// ---- hook installation ----

void RemoteManager::installHooks(const RemoteHost& record, std::uint64_t installToken) {
    const auto token = installTokens.find(record.id);
    // The connection ended before the installation began.
    if (token == installTokens.end() || token->second != installToken) return;
    setInstallRunning(record.id, true);
    const auto prepared = remoteSocketPaths.find(record.id);
    const std::string remoteSocketPath =
        prepared != remoteSocketPaths.end() ? prepared->second : std::string(fallbackRemoteSocketPath);
    const QPointer<RemoteManager> self(this);
    services.installAll(record, remoteSocketPath, [self, id = record.id, installToken](RemoteInstallResult result) {
        if (self) self->finishInstall(id, installToken, result);
    });
}

void RemoteManager::finishInstall(const std::string& id, std::uint64_t installToken, const RemoteInstallResult& result) {
    const auto token = installTokens.find(id);
    // The connection it was made for has ended or restarted since; its result would mislabel the host.
    if (token == installTokens.end() || token->second != installToken) return;
    installTokens.erase(token);
    setInstallRunning(id, false);
    const std::string message = result.message();
    setMessage(id, message);
    // The forward stays up: the hooks can be installed again with Reconnect.
    if (!result.installedHooks()) setStatus(id, Status::failed(message));
}

// ---- reconnection ----

void RemoteManager::scheduleReconnect(const RemoteHost& record) {
    if (!record.autoConnect) return;
    const std::string& id = record.id;
    cancelScheduledReconnect(id);
    const auto counted = reconnectAttempts.find(id);
    const int attempt = (counted == reconnectAttempts.end() ? 0 : counted->second) + 1;
    if (attempt > reconnectAttemptLimit) {
        // The count stays, so every later failure gives up at once until the user connects.
        setMessage(id, gaveUpText());
        return;
    }
    reconnectAttempts[id] = attempt;
    const int delay = reconnectBackoffSeconds[static_cast<std::size_t>(
                          std::min(attempt, static_cast<int>(reconnectBackoffSeconds.size()))) - 1];
    setMessage(id, reconnectingText(delay, attempt));

    const std::uint64_t token = nextToken++;
    const QPointer<RemoteManager> self(this);
    Cancel cancel = services.scheduleAfter(delay, [self, id, token] {
        if (!self) return;
        const auto pending = self->reconnectTasks.find(id);
        if (pending == self->reconnectTasks.end() || pending->second.token != token) return;
        self->reconnectTasks.erase(pending);
        self->connectInternal(id);
    });
    reconnectTasks[id] = ReconnectTask{token, std::move(cancel)};
}

void RemoteManager::cancelScheduledReconnect(const std::string& id) {
    const auto pending = reconnectTasks.find(id);
    if (pending == reconnectTasks.end()) return;
    const Cancel cancel = std::move(pending->second.cancel);
    reconnectTasks.erase(pending);
    if (cancel) cancel();
}

// ---- published values ----

void RemoteManager::setStatus(const std::string& id, const Status& status) {
    const auto [entry, inserted] = statusByHost.try_emplace(id, status);
    if (!inserted) {
        if (entry->second == status) return;
        entry->second = status;
    }
    Q_EMIT connectionStatusChanged();
}

void RemoteManager::setInstallRunning(const std::string& id, bool running) {
    const auto [entry, inserted] = installByHost.try_emplace(id, running);
    if (!inserted) {
        if (entry->second == running) return;
        entry->second = running;
    }
    Q_EMIT installRunningChanged();
}

void RemoteManager::setMessage(const std::string& id, const std::string& message) {
    const auto [entry, inserted] = messageByHost.try_emplace(id, message);
    if (!inserted) {
        if (entry->second == message) return;
        entry->second = message;
    }
    Q_EMIT lastMessageChanged();
}

void RemoteManager::removeMessage(const std::string& id) {
    if (messageByHost.erase(id) > 0) Q_EMIT lastMessageChanged();
}

void RemoteManager::tellDisconnect(const std::string& id) {
    // A copy, so the callback may replace itself.
    if (const auto callback = onDisconnect) callback(id);
}

} // namespace torvel
