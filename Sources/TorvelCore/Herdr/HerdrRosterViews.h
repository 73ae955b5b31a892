#pragma once

#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// Small readings of the herdr witness roster that the store's joins and jumps share.
namespace HerdrRosterViews {

using Sessions = std::map<std::string, SessionSnapshot>;
using RowsByPane = std::map<std::string, HerdrWitnessAgent>;

// Pane id to row; of rows sharing a pane the later wins.
RowsByPane byPane(const std::vector<HerdrWitnessAgent>& rows);
// The roster as received; when that is empty, the per-pane rows by ascending pane id.
std::vector<HerdrWitnessAgent> orderedRosterRows(const std::vector<HerdrWitnessAgent>& roster, const RowsByPane& byPane);
// True unless one of the session's carrier cards is neither a tombstone nor ended with its
// process, so a live card may take over a pane its row names.
bool isDeadPerIsland(const std::set<std::string>& carrierKeys, const Sessions& sessions);

} // namespace HerdrRosterViews

} // namespace torvel
