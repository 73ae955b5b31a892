#pragma once

#include "Torvel/SettingsUI/CLIStatusRowModel.h"
#include "TorvelCore/SettingsUI/AgentsPresence.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <map>
#include <string>

namespace torvel {

// The Agents page: Claude Code's own section, the agents found on this computer, OpenCode, and
// the agents not found, each as an agent status row; install states come from a status walk run
// when the page opens and after every change made from a row.
class AgentsPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* claudeRow READ claudeRow NOTIFY rowsChanged)
    Q_PROPERTY(QString claudeSectionTitle READ claudeSectionTitle NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList detectedRows READ detectedRowList NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList absentRows READ absentRowList NOTIFY rowsChanged)
    Q_PROPERTY(int notOnThisComputerCount READ notOnThisComputerCount NOTIFY rowsChanged)
    Q_PROPERTY(QString notOnThisComputerTitle READ notOnThisComputerTitle NOTIFY rowsChanged)
    Q_PROPERTY(QString cliStatusTitle READ cliStatusTitle NOTIFY rowsChanged)

public:
    AgentsPageModel(CLIStatusRowModel::Services services, QObject* parent = nullptr);

    QObject* claudeRow() const { return claude; }
    QString claudeSectionTitle() const;
    QList<QObject*> detectedRows() const { return detected; }
    QList<QObject*> absentRows() const { return absent; }
    // The rows as the views take them.
    QVariantList detectedRowList() const;
    QVariantList absentRowList() const;
    int notOnThisComputerCount() const { return presence.notOnThisComputerCount(); }
    QString notOnThisComputerTitle() const;
    QString cliStatusTitle() const;
    const std::map<std::string, bool>& cliStatuses() const { return statuses; }

    // The page came on screen: read presence again and walk the install states.
    Q_INVOKABLE void appeared();
    void refreshCLIStatuses(bool afterAChange);
    CLIStatusRowModel* row(const std::string& source) const;

Q_SIGNALS:
    void rowsChanged();
    // A walk's result reached the rows.
    void statusesChanged();

private:
    void rebuildRows();
    void applyStatuses();
    CLIStatusRowModel* cliRow(const CLIConfig& cli, bool exists);
    CLIStatusRowModel* openCodeRow(bool exists);
    std::string localized(std::string_view key) const;

    CLIStatusRowModel::Services services;
    AgentsPresence presence;
    std::map<std::string, bool> statuses;
    CLIStatusRowModel* claude = nullptr;
    QList<QObject*> detected;
    QList<QObject*> absent;
};

} // namespace torvel
