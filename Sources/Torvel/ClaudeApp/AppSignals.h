#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/AgentActivity.h"

#include <set>
#include <string>

// The shared signals of the cards a desktop app hosts.
namespace torvel::AppSignals {

// The sources whose cards a desktop app hosts: "claudechat" and "cowork".
const std::set<std::string, std::less<>>& desktopHostedSources();

// A desktop card's new activity ended a turn that earns its completion card: it was not flaring
// before, flares now, and its flare is not suppressed.
bool appTurnEndEarnsCompletion(AgentActivity before, const SessionSnapshot& after);

// A desktop-app card that ends cleanly without a turn start still earns its completion.
bool turnStartlessCleanEndEarnsCompletion(const SessionSnapshot& session);

// Seconds a card restored from the archive is kept from the stale withdrawals.
inline constexpr double restoreGraceWindow = 1800;

} // namespace torvel::AppSignals
