/*
 * Answers title lookups from memory for as long as a file's stamp equals the one kept with the
 * answer; a changed file misses and has to be read again. Callers ask first and hand back what
 * they read, and one mutex covers both kinds of answer.
 */
#include "Torvel/Persistence/SessionTitleMemo.h"

#include <algorithm>

namespace torvel {

SessionTitleMemo& SessionTitleMemo::shared() {
    static SessionTitleMemo memo;
    return memo;
}

std::optional<std::optional<ResolvedSessionTitle>> SessionTitleMemo::claudeTitle(const std::string& path,
                                                                                const FileStamp& stamp) {
    std::lock_guard guard(lock);
    const auto found = titles.find(path);
    // The outer optional tells whether the memo knows, the inner one what it knows: a transcript
    // remembered as untitled gives an engaged optional holding nullopt.
    if (found == titles.end() || found->second.stamp != stamp) return std::nullopt;
    found->second.lastUse = ++useClock;
    return found->second.title;
}

void SessionTitleMemo::remember(const TitleRead& read, const std::string& path, const FileStamp& stamp) {
    std::lock_guard guard(lock);
    if (const auto found = titles.find(path); found != titles.end()) {
        totalBytes -= found->second.bytes();
        titles.erase(found);
    }
    if (read.unreadable) return;
    Entry entry{stamp, read.title, ++useClock};
    totalBytes += entry.bytes();
    titles.insert_or_assign(path, std::move(entry));
    // The newest entry has the highest lastUse, so it goes last, yet a title bigger than
    // byteBudget evicts even itself. An untitled entry weighs 0 bytes but counts towards capacity.
    while (!titles.empty() && (titles.size() > capacity || totalBytes > byteBudget)) {
        const auto oldest = std::min_element(titles.begin(), titles.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        totalBytes -= oldest->second.bytes();
        titles.erase(oldest);
    }
}

std::optional<SessionTitleMemo::Names> SessionTitleMemo::codexNames(const FileStamp& stamp) const {
    std::lock_guard guard(lock);
    if (!codexTable || codexTable->stamp != stamp) return std::nullopt;
    return codexTable->names;
}

void SessionTitleMemo::rememberCodexNames(const FileStamp& stamp, Names names) {
    std::lock_guard guard(lock);
    codexTable = CodexTable{stamp, std::move(names)};
}

std::size_t SessionTitleMemo::count() const {
    std::lock_guard guard(lock);
    return titles.size();
}

} // namespace torvel
