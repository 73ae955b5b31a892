#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <QVariantMap>

#include <string>

namespace torvel {

// What a seat hands its mascot view of a session: {source, status, overlay, sessionKey, projectKey,
// paneKey}, the keys empty for none.
namespace CreatureSeatFacts {

QVariantMap of(const std::string& sessionId, const SessionSnapshot& session, bool sealed);
std::optional<std::string> paneKey(const SessionSnapshot& session);

} // namespace CreatureSeatFacts

} // namespace torvel
