#include "Torvel/SettingsUI/Pages/RemoteMacsListModel.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/Remote/RemoteManager.h"
#include "TorvelCore/SettingsUI/AdvancedSettingsRules.h"
#include "TorvelCore/Text/Text.h"

#include <QUuid>
#include <QVariantMap>

namespace torvel {

namespace {

std::string trimmed(const QString& text) { return Text::trimmed(text.toStdString()); }

} // namespace

RemoteMacsListModel::RemoteMacsListModel(RemoteManager& manager, L10n* l10n, QObject* parent)
    : QObject(parent), manager(manager), l10n(l10n) {
    for (const auto signal : {&RemoteManager::hostsChanged, &RemoteManager::connectionStatusChanged,
                              &RemoteManager::installRunningChanged, &RemoteManager::lastMessageChanged})
        connect(&manager, signal, this, &RemoteMacsListModel::hostsChanged);
    if (l10n) connect(l10n, &L10n::languageChanged, this, &RemoteMacsListModel::hostsChanged);
}

std::string RemoteMacsListModel::localized(std::string_view key) const { return l10n ? (*l10n)[key] : std::string(key); }

QString RemoteMacsListModel::text(const QString& key, const QString&) const { return QString::fromStdString(localized(key.toStdString())); }

QVariantList RemoteMacsListModel::hosts() const {
    QVariantList rows;
    for (const RemoteHost& host : manager.hosts()) {
        const auto found = manager.connectionStatus().find(host.id);
        const SSHForwarder::Status status = found == manager.connectionStatus().end() ? SSHForwarder::Status::disconnected()
                                                                                      : found->second;
        std::string statusText;
        switch (status.kind) {
        case SSHForwarder::Status::Kind::disconnected: statusText = localized("remote_disconnected"); break;
        case SSHForwarder::Status::Kind::connecting: statusText = localized("remote_connecting"); break;
        case SSHForwarder::Status::Kind::connected: statusText = localized("remote_connected"); break;
        case SSHForwarder::Status::Kind::failed: statusText = status.message; break;
        }
        const auto installing = manager.installRunning().find(host.id);
        const auto message = manager.lastMessage().find(host.id);
        std::string target = host.sshTarget();
        if (host.port) target += ":" + std::to_string(*host.port);
        rows.append(QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(host.id)},
            {QStringLiteral("name"), QString::fromStdString(host.name)},
            {QStringLiteral("target"), QString::fromStdString(target)},
            {QStringLiteral("status"), QString::fromStdString(statusText)},
            {QStringLiteral("lastMessage"),
             message == manager.lastMessage().end() ? QString() : QString::fromStdString(message->second)},
            {QStringLiteral("installing"), installing != manager.installRunning().end() && installing->second},
            {QStringLiteral("active"), status.kind == SSHForwarder::Status::Kind::connecting ||
                                           status.kind == SSHForwarder::Status::Kind::connected},
            {QStringLiteral("cwdFilter"), QString::fromStdString(host.cwdFilter)},
        });
    }
    return rows;
}

bool RemoteMacsListModel::canAdd(const QString& name, const QString& host, const QString& port) const {
    return !trimmed(name).empty() && !trimmed(host).empty() && AdvancedSettingsRules::readPort(port.toStdString()).valid;
}

bool RemoteMacsListModel::addHost(const QString& name, const QString& host, const QString& user, const QString& port,
                                  const QString& identityFile, const QString& authSocket, const QString& cwdFilter,
                                  bool autoConnect) {
    if (!canAdd(name, host, port)) return false;
    RemoteHost added;
    added.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    added.name = trimmed(name);
    added.host = trimmed(host);
    added.user = trimmed(user);
    added.port = AdvancedSettingsRules::readPort(port.toStdString()).port;
    added.identityFile = trimmed(identityFile);
    added.authSocket = trimmed(authSocket);
    added.cwdFilter = trimmed(cwdFilter);
    added.autoConnect = autoConnect;
    manager.addHost(added);
    return true;
}

void RemoteMacsListModel::connectHost(const QString& id) { manager.connect(id.toStdString()); }
void RemoteMacsListModel::disconnectHost(const QString& id) { manager.disconnect(id.toStdString()); }
void RemoteMacsListModel::reconnectHost(const QString& id) { manager.reconnect(id.toStdString()); }
void RemoteMacsListModel::removeHost(const QString& id) { manager.removeHost(id.toStdString()); }

void RemoteMacsListModel::saveCwdFilter(const QString& id, const QString& cwdFilterDraft) {
    for (const RemoteHost& host : manager.hosts()) {
        if (host.id != id.toStdString()) continue;
        const std::string filter = trimmed(cwdFilterDraft);
        if (filter == host.cwdFilter) return;
        RemoteHost changed = host;
        changed.cwdFilter = filter;
        manager.updateHost(changed);
        return;
    }
}

} // namespace torvel
