/*
 * Flattens a session into the string map a mascot view reads. Status and overlay are derived from
 * the snapshot and passed as their raw string values, and the seal flag affects only the overlay.
 */
#include "Torvel/Creatures/CreatureSeatFacts.h"

#include "Torvel/Jump/TerminalActivator.h"
#include "TorvelCore/Creatures/Casting/CreatureProjectKeys.h"
#include "TorvelCore/Creatures/MascotAgentStatus.h"
#include "TorvelCore/Creatures/MascotOverlay.h"

namespace torvel::CreatureSeatFacts {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

} // namespace

// Whether the card is hosted by the Claude desktop app is worked out here and passed along, so
// callers need not know that the key depends on it.
std::optional<std::string> paneKey(const SessionSnapshot& session) {
    return CreatureProjectKeys::creaturePaneKey(session, TerminalActivator::isClaudeDesktopHostedCard(session));
}

// A session without a project or pane key still gets both entries, as empty strings, so the map
// has the same six keys every time.
QVariantMap of(const std::string& sessionId, const SessionSnapshot& session, bool sealed) {
    return QVariantMap{
        {QStringLiteral("source"), text(session.source)},
        {QStringLiteral("status"), text(MascotAgentStatuses::rawValue(MascotAgentStatuses::of(session)))},
        {QStringLiteral("overlay"), text(MascotOverlays::rawValue(MascotOverlays::of(session, sealed)))},
        {QStringLiteral("sessionKey"), text(sessionId)},
        {QStringLiteral("projectKey"), text(CreatureProjectKeys::creatureProjectKey(session).value_or(""))},
        {QStringLiteral("paneKey"), text(paneKey(session).value_or(""))},
    };
}

} // namespace torvel::CreatureSeatFacts
