#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <QObject>

#include <memory>

namespace torvel {

// Whether Claude Code itself is switched on, which the usage bridge's switch needs. Read again
// each time the Usage section comes on screen, so a change on the Agents page shows. Main thread.
class UsageBridgeRowModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool claudeCodeEnabled READ claudeCodeEnabled NOTIFY claudeCodeEnabledChanged)

public:
    explicit UsageBridgeRowModel(std::shared_ptr<UserDefaults> defaults, QObject* parent = nullptr);

    bool claudeCodeEnabled() const { return enabled; }
    // Publishes only a changed answer.
    Q_INVOKABLE void reread();

Q_SIGNALS:
    void claudeCodeEnabledChanged();

private:
    bool read() const;

    std::shared_ptr<UserDefaults> defaults;
    bool enabled = false;
};

} // namespace torvel
