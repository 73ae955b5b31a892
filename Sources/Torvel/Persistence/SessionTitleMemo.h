#pragma once

#include "Torvel/Persistence/TitleRead.h"
#include "TorvelCore/Transcripts/TranscriptScanMemo.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace torvel {

// Spares reading provider titles again from files that have not changed: per Claude transcript
// the title it held (or that it held none), and one table of Codex thread names for the session
// index. Bounded by count and by title bytes, least recently used first out. Any thread may call
// it; the lock is held for map work only.
class SessionTitleMemo {
public:
    using FileStamp = TranscriptScanMemo::FileStamp;
    using Names = std::map<std::string, std::string>;

    static constexpr std::size_t capacity = 64;
    static constexpr std::size_t byteBudget = 262'144;

    static SessionTitleMemo& shared();

    // None without a valid entry; else the title the transcript held, or none when it held none.
    std::optional<std::optional<ResolvedSessionTitle>> claudeTitle(const std::string& path, const FileStamp& stamp);
    // An unreadable read forgets the path, so the next request reads again.
    void remember(const TitleRead& read, const std::string& path, const FileStamp& stamp);

    // The thread names read from the index while it had this stamp.
    std::optional<Names> codexNames(const FileStamp& stamp) const;
    void rememberCodexNames(const FileStamp& stamp, Names names);

    std::size_t count() const;

private:
    struct Entry {
        FileStamp stamp;
        std::optional<ResolvedSessionTitle> title;
        std::uint64_t lastUse = 0;
        std::size_t bytes() const { return title ? title->title.size() : 0; }
    };
    struct CodexTable {
        FileStamp stamp;
        Names names;
    };

    mutable std::mutex lock;
    std::map<std::string, Entry> titles;
    std::size_t totalBytes = 0;
    std::uint64_t useClock = 0;
    std::optional<CodexTable> codexTable;
};

} // namespace torvel
