/*
 * Copies what the terminal badge shows out of a session snapshot, turning a missing name or icon
 * into an empty string, then signals once.
 */
#include "Torvel/Card/Views/TerminalBadgeModel.h"

#include "Torvel/Card/TerminalBadge.h"

namespace torvel {

TerminalBadgeModel::TerminalBadgeModel(QObject* parent) : QObject(parent) {}

void TerminalBadgeModel::setSession(const SessionSnapshot& session) {
    isRemote = session.isRemote();
    terminalName = QString::fromStdString(session.terminalName().value_or(""));
    termIcon = QString::fromStdString(TerminalBadge::iconTerminal(session).value_or(""));
    Q_EMIT changed();
}

} // namespace torvel
