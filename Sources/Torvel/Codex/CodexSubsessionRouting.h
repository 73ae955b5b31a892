#pragma once

#include "Torvel/Persistence/SubagentFoldingHost.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"

#include <map>
#include <optional>
#include <set>
#include <string>

// Folds a found Codex sub-agent into the nearest ancestor card as a row, withdrawing its own card
// with what it held; and the two fills a merge makes on a Codex card. Main thread.
namespace torvel::CodexSubsessionRouting {

using MetadataMemo = SubagentFoldingHost::MetadataMemo;

inline constexpr int foldTargetBudget = 8;

// The key of the card a child of that thread folds into: the thread's own card, else its parent's
// and so on, at most eight ids; none through a loop or an unknown ancestry. Answers the memo
// lacks are read through the host and remembered.
std::optional<std::string> codexFoldTarget(SubagentFoldingHost& host, const std::string& forParentThreadId,
                                           const std::set<std::string>& withdrawing, MetadataMemo& memo);

// True when the record was taken in as a row of an existing card: the caller makes no card for it.
// `memo` holds the ancestry read ahead of the main thread.
bool routeDiscoveredSubsessionIfNeeded(SubagentFoldingHost& host, const DiscoveredSession& child, MetadataMemo memo);

// Copies a withdrawn child card's rows onto its parent; the parent's own rows win, and a row no
// longer live there rests.
void handUpHeldRows(SubagentFoldingHost& host, const std::map<std::string, SubagentState>& rows,
                    const std::string& parentKey, const SessionSnapshot& parent, TimePoint now);

// A Codex find's parent thread: its root thread, else its parent, when not blank and not itself.
std::optional<std::string> codexParentThread(const DiscoveredSession& of);

// The parent thread of a Codex find onto a Codex card that has none; never replaces one.
bool fillCodexParentThread(const DiscoveredSession& from, SessionSnapshot& on);
// Codex's own name for the thread as the card's title when it has none.
bool fillCodexCatalogueTitle(const std::optional<std::string>& name, SessionSnapshot& on);

} // namespace torvel::CodexSubsessionRouting
