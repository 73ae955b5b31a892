#pragma once

#include "Torvel/Persistence/PersistedSession.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Status/BackgroundTask.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Which background tasks of a saved card can still be running at start: the agent's saved process
// must be the same live process with a live descendant, and its transcript must not report the
// task finished. The transcript is read backwards from its end in bounded chunks, only as far as
// needed. Touches no store state.
namespace torvel::RestoredBackgroundLedger {

inline constexpr std::size_t chunkBytes = 1'048'576;
inline constexpr std::size_t maxLineBytes = 1'048'576;
inline constexpr int descendantDepth = 6;
// A record's scan reads no more than this of its transcript, however long the file.
inline constexpr std::uint64_t scanBudgetBytes = 64ull * 1'048'576;
inline constexpr std::string_view restoredDescription = "background task";

// What the check asks of the machine.
struct ProcessChecks {
    std::function<bool(const ProcessIdentity& identity)> isLiveProcess;
    std::function<bool(std::int32_t pid, int maxDepth)> hasLiveBackgroundDescendant;
};

// The saved tasks that carry their background task id, in saved order; none when none does.
std::optional<std::vector<BackgroundTask>> persistedBackgroundLedger(const PersistedSession& record);
// The saved tasks that can still run; none (never empty) when nothing can.
std::optional<std::vector<BackgroundTask>> restorableBackgroundLedger(const PersistedSession& record,
                                                                      const ProcessChecks& checks);
// Some task is no monitor and is watched neither by its tool-use id nor its background task id.
bool restorableLedgerHoldsWork(const std::optional<std::vector<BackgroundTask>>& ledger,
                               const std::optional<std::vector<std::string>>& watches);
// The ids of the tasks the transcript reports finished. A task whose launch row is reached first
// (reading backwards) is settled as unfinished; rows longer than `maxLineBytes` are never read.
// The scan stops at `budgetBytes` read.
std::set<std::string> transcriptCompletedLedgerIds(const std::vector<BackgroundTask>& ledger,
                                                   const std::string& transcriptPath, std::size_t chunkBytes,
                                                   std::size_t maxLineBytes, std::uint64_t budgetBytes = scanBudgetBytes);
// The row is the assistant message whose tool use has this id.
bool isLaunchRow(std::string_view row, const std::string& toolUseId);

} // namespace torvel::RestoredBackgroundLedger
