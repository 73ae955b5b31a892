/*
 * Holds at most one asked reading per home, the latest stored replacing the one before. Nothing
 * expires on a timer: an entry is judged when it is looked up, and erased there if it no longer
 * holds.
 */
#include "Torvel/Usage/Codex/CodexAskedReadingMemo.h"

#include "TorvelCore/AccountUsage/Codex/CodexHomes.h"
#include "TorvelCore/Support/TorvelHome.h"

namespace torvel {

CodexAskedReadingMemo& CodexAskedReadingMemo::shared() {
    static CodexAskedReadingMemo* const memo = new CodexAskedReadingMemo(TorvelHome::current().path);
    return *memo;
}

std::optional<AccountUsageReader::UsageReading> CodexAskedReadingMemo::reading(
    const std::string& forHome, const std::optional<std::string>& account, TimePoint now) {
    const std::lock_guard guard(lock);
    const auto found = entries.find(CodexHomes::key(forHome, homeDir));
    if (found == entries.end()) return std::nullopt;
    const RateWindows& windows = found->second.reading.windows;
    // One window is enough, and a missing one counts as reset. With the five-hour window past its
    // reset and the seven-day one still ahead, the whole reading is returned.
    const bool running = (windows.fiveHour && windows.fiveHour->resetsAt > now) ||
                         (windows.sevenDay && windows.sevenDay->resetsAt > now);
    // Two unknown accounts also match.
    if (found->second.account == account && running) return found->second.reading;
    entries.erase(found);
    return std::nullopt;
}

void CodexAskedReadingMemo::store(const std::string& home, AccountUsageReader::UsageReading reading,
                                  std::optional<std::string> account) {
    const std::lock_guard guard(lock);
    entries.insert_or_assign(CodexHomes::key(home, homeDir), Entry{std::move(reading), std::move(account)});
}

bool CodexAskedReadingMemo::forget(const std::string& home) {
    const std::lock_guard guard(lock);
    return entries.erase(CodexHomes::key(home, homeDir)) > 0;
}

} // namespace torvel
