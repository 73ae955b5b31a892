/*
 * Judges which background tasks of a saved card may still be running after a restart. The ledger
 * is rebuilt from the record, the agent's process is checked, and last the transcript is searched
 * for reports of finished tasks, which are then removed. The search walks the file in chunks from
 * its end, joins rows split between chunks and hands them to a scanner that keeps the open tasks
 * and their count; reading stops once that count is zero. Once the process checks pass, doubt
 * favours the task: a transcript that cannot be read leaves it in the ledger.
 */
#include "Torvel/Persistence/RestoredBackgroundLedger.h"

#include "TorvelCore/Claude/MachineStartedTurn.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"
#include "TorvelCore/Transcripts/RegularFileReader.h"

#include <algorithm>

namespace torvel::RestoredBackgroundLedger {

namespace {

// One task the scan still looks for; `resolved` once its fate is known.
struct Pending {
    // The non-empty ids the task goes by; a finish report naming either one settles it.
    std::vector<std::string> ids;
    std::string toolUseId;
    // Absent without a tool-use id; such a task can be settled by a finish report but not by its
    // launch row.
    std::optional<std::string> launchNeedle;
    bool resolved = false;
};

struct Event {
    // An offset in the whole buffer, not in the searched range, because the row's newlines are
    // looked up there.
    std::size_t at = 0;
    std::optional<std::size_t> launchOf;
};

// Adds `base` to each hit: in a range that starts at 40, a hit at 5 is recorded as 45. An empty
// needle would match at every offset, so it yields nothing.
void addOccurrences(std::string_view range, std::size_t base, std::string_view needle,
                    std::optional<std::size_t> launchOf, std::vector<Event>& events) {
    if (needle.empty()) return;
    // Restarting one byte after each hit counts overlapping hits too.
    for (std::size_t at = range.find(needle); at != std::string_view::npos; at = range.find(needle, at + 1)) {
        events.push_back({base + at, launchOf});
    }
}

class Scan {
public:
    Scan(std::vector<Pending> pending, std::size_t maxLineBytes) : pending(std::move(pending)), maxLineBytes(maxLineBytes) {
        // Counts in the member, since the parameter of the same name has been moved from by now.
        remaining = static_cast<std::size_t>(std::count_if(this->pending.begin(), this->pending.end(),
                                                           [](const Pending& each) { return !each.resolved; }));
    }

    std::size_t remainingCount() const { return remaining; }
    std::set<std::string> found;

    // Going through [from, to) newest first lets the later of a task's launch row and finish
    // report decide. With the launch at 200 and the report at 900, the report is met first and the
    // ids go to `found`; with no report after it, the launch closes the task as unfinished.
    void rows(std::string_view buffer, std::size_t from, std::size_t to) {
        if (from >= to) return;
        const std::string_view range = buffer.substr(from, to - from);
        std::vector<Event> events;
        addOccurrences(range, from, MachineStartedTurn::backgroundTaskEnvelopePrefix, std::nullopt, events);
        for (std::size_t index = 0; index < pending.size(); ++index) {
            if (!pending[index].resolved && pending[index].launchNeedle) {
                addOccurrences(range, from, *pending[index].launchNeedle, index, events);
            }
        }
        // The latest rows of the buffer first.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at > b.at; });
        // A row can hold several envelopes but is read for reports once. Launch hits bypass this
        // check, as each concerns one task.
        std::set<std::size_t> handledRows;
        for (const Event& event : events) {
            if (remaining == 0) return;
            // The newline searches run over the whole buffer, so both ends are clamped to [from,
            // to); otherwise a row could reach into bytes the caller left out.
            const std::size_t before = buffer.rfind('\n', event.at);
            const std::size_t rowStart = before == std::string_view::npos || before < from ? from : before + 1;
            const std::size_t after = buffer.find('\n', event.at);
            const std::size_t rowEnd = after == std::string_view::npos || after > to ? to : after;
            if (rowEnd - rowStart > maxLineBytes) continue;
            const std::string_view row = buffer.substr(rowStart, rowEnd - rowStart);
            if (event.launchOf) {
                Pending& task = pending[*event.launchOf];
                // The needle is a plain text match that another kind of object with the same id
                // could also give, so the parsed row must confirm the launch.
                if (!task.resolved && isLaunchRow(row, task.toolUseId)) resolve(task);
                continue;
            }
            if (!handledRows.insert(rowStart).second) continue;
            notification(row);
        }
    }

private:
    void resolve(Pending& task) {
        task.resolved = true;
        --remaining;
    }

    // The plain search for an open task's id comes first, so rows that mention none are not
    // scanned for signals. One report may settle several tasks.
    void notification(std::string_view row) {
        const auto mentions = [&](const Pending& task) {
            return std::any_of(task.ids.begin(), task.ids.end(),
                               [&](const std::string& id) { return row.find(id) != std::string_view::npos; });
        };
        const auto named = std::find_if(pending.begin(), pending.end(),
                                        [&](const Pending& task) { return !task.resolved && mentions(task); });
        if (named == pending.end()) return;
        const std::vector<std::string> completed = JSONLTailer::scanForStatusSignals(row).completedTaskIds;
        if (completed.empty()) return;
        const std::set<std::string> done(completed.begin(), completed.end());
        for (Pending& task : pending) {
            if (task.resolved) continue;
            if (std::none_of(task.ids.begin(), task.ids.end(), [&](const std::string& id) { return done.contains(id); })) {
                continue;
            }
            // Both ids go in even when the report names just one, so the caller can match the task
            // by either.
            found.insert(task.ids.begin(), task.ids.end());
            resolve(task);
        }
    }

    std::vector<Pending> pending;
    std::size_t maxLineBytes;
    std::size_t remaining = 0;
};

std::vector<Pending> pendingOf(const std::vector<BackgroundTask>& ledger) {
    std::vector<Pending> pending;
    for (const BackgroundTask& task : ledger) {
        Pending each;
        if (!task.toolUseId.empty()) each.ids.push_back(task.toolUseId);
        if (task.backgroundTaskId && !task.backgroundTaskId->empty()) each.ids.push_back(*task.backgroundTaskId);
        if (each.ids.empty()) continue;
        each.toolUseId = task.toolUseId;
        // The id t1 gives "id":"t1" with no space after the colon, so the needle fits rows written
        // in that compact form.
        if (!task.toolUseId.empty()) each.launchNeedle = "\"id\":\"" + task.toolUseId + "\"";
        pending.push_back(std::move(each));
    }
    return pending;
}

} // namespace

std::optional<std::vector<BackgroundTask>> persistedBackgroundLedger(const PersistedSession& record) {
    if (!record.backgroundLedger) return std::nullopt;
    std::vector<BackgroundTask> ledger;
    for (const PersistedBackgroundTask& saved : *record.backgroundLedger) {
        if (!saved.backgroundTaskId) continue;
        // The save writes no description, so each rebuilt task gets the same fixed one.
        ledger.emplace_back(saved.toolUseId, saved.backgroundTaskId, std::string(restoredDescription), saved.startedAt,
                            false, false, saved.isMonitor);
    }
    if (ledger.empty()) return std::nullopt;
    return ledger;
}

std::optional<std::vector<BackgroundTask>> restorableBackgroundLedger(const PersistedSession& record,
                                                                      const ProcessChecks& checks) {
    std::optional<std::vector<BackgroundTask>> ledger = persistedBackgroundLedger(record);
    if (!ledger || !record.cliPid || *record.cliPid <= 0) return std::nullopt;
    // The start time goes with the pid because the system can give an ended process's pid to a new
    // one.
    if (!checks.isLiveProcess(ProcessIdentity{*record.cliPid, record.cliStartTime})) return std::nullopt;
    if (!checks.hasLiveBackgroundDescendant(*record.cliPid, descendantDepth)) return std::nullopt;
    const std::set<std::string> completed = record.transcriptPath
                                                ? transcriptCompletedLedgerIds(*ledger, *record.transcriptPath,
                                                                               chunkBytes, maxLineBytes)
                                                : std::set<std::string>();
    // The completed set holds no empty ids, so an empty tool-use id matches nothing. Without a
    // transcript path the set is empty and every task stays.
    std::erase_if(*ledger, [&](const BackgroundTask& task) {
        return completed.contains(task.toolUseId) || (task.backgroundTaskId && completed.contains(*task.backgroundTaskId));
    });
    if (ledger->empty()) return std::nullopt;
    return ledger;
}

// One task that passes is enough; a ledger holding just a monitor and a watched task gives false.
bool restorableLedgerHoldsWork(const std::optional<std::vector<BackgroundTask>>& ledger,
                               const std::optional<std::vector<std::string>>& watches) {
    if (!ledger) return false;
    const std::set<std::string> watched = watches ? std::set<std::string>(watches->begin(), watches->end())
                                                  : std::set<std::string>();
    return std::any_of(ledger->begin(), ledger->end(), [&](const BackgroundTask& task) {
        return !task.isMonitor && !watched.contains(task.toolUseId) &&
               (!task.backgroundTaskId || !watched.contains(*task.backgroundTaskId));
    });
}

// A file of 250 bytes in chunks of 100 is read as 150 to 250, 50 to 150, then 0 to 50. Stopping
// early, at the budget or a short read, returns what was found so far.
std::set<std::string> transcriptCompletedLedgerIds(const std::vector<BackgroundTask>& ledger,
                                                   const std::string& transcriptPath, std::size_t chunkBytes,
                                                   std::size_t maxLineBytes, std::uint64_t budgetBytes) {
    Scan scan(pendingOf(ledger), maxLineBytes);
    if (scan.remainingCount() == 0 || chunkBytes == 0) return {};
    const RegularFileReader file(transcriptPath);
    if (!file) return {};
    std::uint64_t end = file.size();
    std::string carry;
    bool skipTail = false;
    std::uint64_t spent = 0;
    while (end > 0 && scan.remainingCount() > 0) {
        const std::uint64_t start = end > chunkBytes ? end - chunkBytes : 0;
        const auto wanted = static_cast<std::size_t>(end - start);
        // Tested before the read, so a chunk that would cross the budget is not read at all.
        if (spent + wanted > budgetBytes) break;
        spent += wanted;
        const std::optional<Bytes> read = file.read(start, wanted);
        if (!read || read->size() < wanted) break;
        std::string buffer(read->begin(), read->end());
        // The carry continues the row this chunk breaks off in, so it goes behind it: if "cd\nef"
        // left "cd", the chunk "x\nab" becomes "x\nabcd".
        if (!skipTail) buffer += carry;
        const std::size_t firstNewline = buffer.find('\n');
        const std::size_t lastNewline = buffer.rfind('\n');
        const bool hasNewline = firstNewline != std::string::npos;
        // A middle chunk without a newline puts `from` at the buffer's end: no row is looked at
        // and the whole buffer is carried on.
        const std::size_t from = start == 0 ? 0 : (hasNewline ? firstNewline + 1 : buffer.size());
        // After a dropped carry the last row here lacks its end: for "a\nb\ncc" `to` is 4, which
        // leaves out "cc".
        const std::size_t to = skipTail && hasNewline ? lastNewline + 1 : buffer.size();
        scan.rows(buffer, from, to);
        if (start == 0) break;
        // The bytes before the first newline belong to a row that began earlier in the file.
        carry = hasNewline ? buffer.substr(0, firstNewline) : buffer;
        skipTail = false;
        // This cap keeps the buffer to one chunk plus `maxLineBytes`, 2 MiB with the header's
        // constants.
        if (carry.size() > maxLineBytes) {
            // The rest of that overlong row, at the end of the next chunk, is left out as well.
            carry.clear();
            skipTail = true;
        }
        end = start;
    }
    // A member is not moved implicitly on return, so the move saves copying the set.
    return std::move(scan.found);
}

// Each value's type is tested before it is read, because get<std::string> throws on other types; a
// malformed row is simply no launch.
bool isLaunchRow(std::string_view row, const std::string& toolUseId) {
    const std::optional<JSON> json = JSONReading::parse(row);
    if (!json || !json->is_object()) return false;
    const auto type = json->find("type");
    if (type == json->end() || !type->is_string() || type->get<std::string>() != "assistant") return false;
    const auto message = json->find("message");
    if (message == json->end() || !message->is_object()) return false;
    const auto content = message->find("content");
    if (content == message->end() || !content->is_array()) return false;
    return std::any_of(content->begin(), content->end(), [&](const JSON& block) {
        if (!block.is_object()) return false;
        const auto blockType = block.find("type");
        if (blockType == block.end() || !blockType->is_string() || blockType->get<std::string>() != "tool_use") return false;
        const auto id = block.find("id");
        return id != block.end() && id->is_string() && id->get<std::string>() == toolUseId;
    });
}

} // namespace torvel::RestoredBackgroundLedger
