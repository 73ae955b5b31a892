#pragma once

#include "TorvelCore/Support/SQLiteReadOnly.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// Codex's own catalogue of its threads (`threads` and `thread_spawn_edges` of its state database,
// `thread_turns` of its history database), read only. Codex writes these at any moment and their
// schema varies between its versions: a missing column reads as absent, and every failure gives
// the empty answer without a report. The connection has no lock of its own, so one catalogue
// serves one background task at a time; every call may wait up to the busy timeout and must stay
// off the main thread.
class CodexCatalogue {
public:
    struct Thread {
        std::string id;
        std::optional<std::string> rolloutPath;
        std::optional<std::string> cwd;
        std::optional<std::string> name;
        std::optional<std::string> source;
        std::optional<std::string> threadSource;
        std::optional<std::string> originator;
        bool archived = false;
        bool operator==(const Thread&) const = default;
    };

    // None when the file is missing (it is never created), unreadable, or has no `threads.id`.
    static std::unique_ptr<CodexCatalogue> open(const std::string& path);
    ~CodexCatalogue();
    CodexCatalogue(const CodexCatalogue&) = delete;
    CodexCatalogue& operator=(const CodexCatalogue&) = delete;

    std::optional<Thread> thread(const std::string& id) const;
    // Live threads updated at or after `since`, newest first, at most `limit`.
    std::vector<Thread> threadsUpdated(TimePoint since, int limit) const;
    // The first thread the user started, on the way up from this one; none through an internal
    // thread, a cycle or more than eight threads.
    std::optional<Thread> userAncestor(const std::string& startingAt) const;
    std::optional<std::string> spawnParent(const std::string& ofChild) const;

    static bool latestTurnIsInProgress(const std::string& threadId, const std::string& historyPath);

    // A time column's cut-off in its unit (1 for seconds, 1000 for milliseconds), truncated toward
    // zero and held within 64 bits; none for a time that is not a number.
    static std::optional<std::int64_t> cutoff(double secondsSince1970, double unitsPerSecond);

private:
    CodexCatalogue(std::unique_ptr<SQLiteReadOnly> db, std::set<std::string> columns);

    std::string selectList() const;
    std::vector<Thread> rows(const std::string& sql, const std::vector<std::string>& text,
                             std::optional<std::int64_t> integer) const;

    std::unique_ptr<SQLiteReadOnly> db;
    std::set<std::string> columns;
};

} // namespace torvel
