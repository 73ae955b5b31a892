#pragma once

#include "TorvelCore/Codex/CodexPaneProof.h"
#include "TorvelCore/Codex/CodexPaneSeat.h"
#include "TorvelCore/Jump/HerdrClient.h"
#include "TorvelCore/Jump/HerdrJumpResult.h"
#include "TorvelCore/Jump/HerdrRoster.h"
#include "TorvelCore/Jump/HerdrRosterCache.h"
#include "TorvelCore/Jump/HerdrUnjoinableOccupant.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Finds a session's herdr pane and focuses it, refusing panes that provably belong to someone
// else; and the small rules of herdr's environments and pane title lines that the Codex pane
// proof shares. The only state is the roster cache the caller passes.
namespace HerdrStrategy {

using Environment = std::map<std::string, std::string>;

inline constexpr std::array<std::string_view, 2> herdrPaneMarkers{"HERDR_ENV", "HERDR_PANE_ID"};
inline constexpr std::array<std::string_view, 6> multiplexerMarkers{"HERDR_ENV", "HERDR_PANE_ID", "TMUX",
                                                                    "TMUX_PANE", "STY", "ZELLIJ_PANE_ID"};
inline constexpr std::array<std::string_view, 2> truncationMarks{"\u2026", "..."};
inline constexpr std::string_view paneTitleSuffixSeparator = " | ";

// herdr marks every pane it starts; an empty value still proves it.
bool environmentProvesHerdr(const Environment& environment);
// A plain terminal window's environment: no multiplexer marks it.
bool envIsTrustworthy(const Environment& environment);

// Trimmed, standardised (a leading "~" is the injected home), without trailing slashes; none
// when nothing is left.
std::optional<std::string> normalizedFolder(const std::optional<std::string>& path);
// Drops one leading spinner frame or status glyph and the spaces and tabs around the rest.
std::string strippingLeadingStatusGlyph(const std::string& text);
bool occupantLineIsTruncated(const std::optional<std::string>& line);
// A cut line "<title> | <start of the folder's name>…" that shows at least one character of the
// folder part.
bool truncatedOccupantLineMatches(const std::optional<std::string>& line, const std::optional<std::string>& cardTitle,
                                  const std::optional<std::string>& cardCWD, bool stripLeadingGlyph);
// The title part of a pane's line, before its last " | ".
std::optional<std::string> occupantPaneTitle(const std::optional<std::string>& line);
bool idLessOccupantIsSameAgent(const HerdrUnjoinableOccupant& occupant, const std::optional<std::string>& cardCWD,
                               const std::optional<std::string>& cardTitle);
// Every pane's rows (agents, then occupants) kept where the pane has exactly one row, a Codex one.
std::vector<HerdrUnjoinableOccupant> codexPaneEvidence(const HerdrRoster& in);

// A session herdr can name by id, else the pane its environment names.
HerdrJumpResult resolve(const std::string& sessionID, const Environment& env, const std::optional<HerdrClient>& client,
                        HerdrRosterCache* cache, const std::optional<std::set<std::string>>& islandLiveSessionIDs,
                        const std::optional<std::string>& cardCWD, const std::optional<std::string>& cardTitle,
                        bool paneIsWitnessed);

// A Codex card the app-server daemon serves, whose pane only evidence can prove. `diagnostic`
// hears the proof's counts exactly once, on every path.
HerdrJumpResult resolveDaemonHostedCodex(const std::optional<HerdrClient>& client, HerdrRosterCache* cache,
                                         const std::optional<std::string>& cardCWD,
                                         const std::optional<std::string>& cardTitle,
                                         const std::optional<std::string>& threadID,
                                         const std::vector<CodexPaneProof::Process>& processes,
                                         const std::vector<CodexPaneSeat::Card>& otherCards,
                                         const std::set<std::string>& unavailablePanes,
                                         const std::function<std::vector<CodexPaneProof::Process>()>& refreshProcesses,
                                         const std::function<void(const CodexPaneProof::Counts&)>& diagnostic);

} // namespace HerdrStrategy

} // namespace torvel
