#pragma once

#include "TorvelCore/SettingsUI/AgentHookMutationGate.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace torvel {

// The one gate of every hook write started from the settings window, as the views observe it:
// the write under way, which agent's row it greys out, and each agent's last failure.
// Main thread only; writers do their file work elsewhere between `begin` and `release`.
class AgentHookMutation : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(QString writingSource READ writingSourceText NOTIFY changed)
    Q_PROPERTY(QVariantMap failures READ failureTexts NOTIFY changed)

public:
    explicit AgentHookMutation(QObject* parent = nullptr);

    static AgentHookMutation& shared();

    bool isBusy() const { return gate.isBusy(); }
    const std::optional<std::string>& writingSource() const { return gate.writingSource(); }
    QString writingSourceText() const;
    QVariantMap failureTexts() const;

    bool begin(const std::optional<std::string>& source);
    void release();
    void recordFailure(const std::string& source, std::string key);
    std::optional<std::string> failure(const std::string& source) const { return gate.failure(source); }
    std::vector<std::string> failingRowsWithHooksOn(const InstallerHost& host) const { return gate.failingRowsWithHooksOn(host); }
    void clearFailures(const std::vector<std::string>& sources);

Q_SIGNALS:
    void changed();

private:
    AgentHookMutationGate gate;
};

} // namespace torvel
