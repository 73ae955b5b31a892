#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace torvel {

class L10n;
class RemoteManager;

// The remote hosts whose agents the app watches, each with its connection and its folder filter,
// and the form that adds one. Every action goes straight to the remote-host manager.
class RemoteMacsListModel : public QObject {
    Q_OBJECT
    // {id, name, target, status, lastMessage, installing, active, cwdFilter} per host, in stored order.
    Q_PROPERTY(QVariantList hosts READ hosts NOTIFY hostsChanged)

public:
    RemoteMacsListModel(RemoteManager& manager, L10n* l10n, QObject* parent = nullptr);

    QVariantList hosts() const;

    // "Add host" is offered for a name and a host, and a port that is blank or a whole 1–65535.
    Q_INVOKABLE bool canAdd(const QString& name, const QString& host, const QString& port) const;
    // Stores the host (never connects); false when it cannot be added.
    Q_INVOKABLE bool addHost(const QString& name, const QString& host, const QString& user, const QString& port,
                             const QString& identityFile, const QString& authSocket, const QString& cwdFilter,
                             bool autoConnect);
    Q_INVOKABLE void connectHost(const QString& id);
    Q_INVOKABLE void disconnectHost(const QString& id);
    Q_INVOKABLE void reconnectHost(const QString& id);
    Q_INVOKABLE void removeHost(const QString& id);
    // The folder filter as submitted, trimmed; a filter equal to the stored one changes nothing.
    Q_INVOKABLE void saveCwdFilter(const QString& id, const QString& cwdFilterDraft);
    // `language` is the view's language: passing it makes a bound label redraw when it changes.
    Q_INVOKABLE QString text(const QString& key, const QString& language = QString()) const;

Q_SIGNALS:
    void hostsChanged();

private:
    std::string localized(std::string_view key) const;

    RemoteManager& manager;
    L10n* l10n = nullptr;
};

} // namespace torvel
