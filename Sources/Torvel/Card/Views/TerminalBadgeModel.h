#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// Where one card's session runs, as its terminal badge reads it; the card sets the session anew on
// every change.
class TerminalBadgeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isRemote MEMBER isRemote NOTIFY changed)
    // The host's name for a remote session ("Remote" when it has none), else the terminal's; may be empty.
    Q_PROPERTY(QString terminalName MEMBER terminalName NOTIFY changed)
    // The terminal or app whose icon the badge shows; empty for none.
    Q_PROPERTY(QString termIcon MEMBER termIcon NOTIFY changed)

public:
    explicit TerminalBadgeModel(QObject* parent = nullptr);

    void setSession(const SessionSnapshot& session);

Q_SIGNALS:
    void changed();

private:
    bool isRemote = false;
    QString terminalName;
    QString termIcon;
};

} // namespace torvel
