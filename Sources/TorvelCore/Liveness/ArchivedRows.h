#pragma once

#include "TorvelCore/Liveness/ArchivedRow.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The archived-sessions list: archived cards that do not need the user (one that raises an ask
// comes back into view on its own, so it leaves the list while it asks).
namespace torvel::ArchivedRows {

using Sessions = std::map<std::string, SessionSnapshot>;
using PaneName = std::function<std::optional<std::string>(const std::string& sessionId)>;

bool isListed(const SessionSnapshot& session);
// Newest archive first, rows without a date last, ties by id.
std::vector<ArchivedRow> rows(const Sessions& sessions, const PaneName& paneName);
// The same cards counted, without building titles.
int count(const Sessions& sessions);

} // namespace torvel::ArchivedRows
