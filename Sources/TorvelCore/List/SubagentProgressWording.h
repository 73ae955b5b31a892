#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Progress/ProgressCounts.h"
#include "TorvelCore/Status/Progress/ProgressOutcome.h"
#include "TorvelCore/Status/Progress/ProgressScope.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// How a card arranges its subagent progress: one strip in its content column, or the grid under
// its creature with word lines beside it (what users see).
enum class SubagentPlacement { inCard, underCreatureWithWords };

// A key's text in the language at hand (falling back to English, then to the key).
using ProgressKeyText = std::function<std::string(std::string_view key)>;

// The words of a session's subagent progress: count phrases, the summary that labels the progress
// for assistive technologies and its tooltip, the card's word lines and the tiles' help texts.
namespace SubagentProgressText {

// "sub_progress_" + `key` + "_one" for exactly 1, else "_many", filled with the count.
std::string quantity(std::string_view key, std::int64_t count, const ProgressKeyText& text);

// The items as a list in the language ("a, b, and c" in English); safe from any thread.
std::string joined(const std::vector<std::string>& items, const std::string& language);
// How many languages' list formatters are kept (never more than 16).
std::size_t listFormatterCount();

std::string summary(const ProgressCounts& counts, ProgressScope scope, std::int64_t backgroundCount,
                    const std::string& language, const ProgressKeyText& text);

// What a card on the needs-you plate says instead of the summary: its stopped children alone.
std::string plateLabel(const ProgressCounts& counts, const ProgressKeyText& text);

// A child tile's help: its type label and state, or the state alone.
std::string childHelp(const std::optional<std::string>& typeLabel, ProgressOutcome outcome, const ProgressKeyText& text);
// An overflow badge's help; `outcome` none stands for running and completed together.
std::string overflowHelp(std::optional<ProgressOutcome> outcome, std::int64_t count, bool plate,
                         const ProgressCounts& counts, const ProgressKeyText& text);

} // namespace SubagentProgressText

namespace SubagentProgressSource {

// The ledger every progress view of a session shows: the display copy, else the ledger, else one
// migrated from the older per-subagent records (on a copy; the snapshot is never changed), else an
// empty conversation ledger.
SubagentProgress progress(const SessionSnapshot& snapshot);

} // namespace SubagentProgressSource

namespace SubagentProgressWords {

// At most two lines, the head line first; on the plate only the stopped line, if any.
std::vector<std::string> lines(const ProgressCounts& counts, std::int64_t backgroundCount, bool plate,
                               const ProgressKeyText& text);

} // namespace SubagentProgressWords

} // namespace torvel
