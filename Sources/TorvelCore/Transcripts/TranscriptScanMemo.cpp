/*
 * Caches two results per transcript path, each computed by a reader the caller passes in. A
 * request stats the file, looks for an entry with the same stamp, and on a miss runs the reader
 * and stores what it found. The lock guards the map, the byte total and the use counter, but is
 * not held while a reader runs, so two threads may read the same file at once and the later store
 * wins.
 */
#include "TorvelCore/Transcripts/TranscriptScanMemo.h"

#include <algorithm>
#include <sys/stat.h>

namespace torvel {

TranscriptScanMemo& TranscriptScanMemo::shared() {
    static TranscriptScanMemo memo;
    return memo;
}

std::optional<TranscriptScanMemo::FileStamp> TranscriptScanMemo::stamp(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    FileStamp stamp;
    stamp.device = static_cast<std::int64_t>(static_cast<std::int32_t>(info.st_dev));
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.mtimeSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.mtimeNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    stamp.ctimeSeconds = static_cast<std::int64_t>(info.st_ctim.tv_sec);
    stamp.ctimeNanoseconds = static_cast<std::int64_t>(info.st_ctim.tv_nsec);
    return stamp;
}

// The member pointer selects which half of the entry is wanted; an entry holding only the other
// half counts as a miss. A hit also renews the entry's place in the eviction order.
template <typename Value>
std::optional<Value> TranscriptScanMemo::lookup(const std::string& path, const FileStamp& stamp,
                                                std::optional<Value> Entry::*half) {
    std::lock_guard guard(lock);
    const auto found = entries.find(path);
    // A stale entry stays until a store replaces it or it ages out.
    if (found == entries.end() || found->second.stamp != stamp || !(found->second.*half)) return std::nullopt;
    found->second.lastUse = ++useClock;
    return found->second.*half;
}

void TranscriptScanMemo::store(const std::string& path, const FileStamp& stamp, const std::function<void(Entry&)>& update) {
    std::lock_guard guard(lock);
    const std::uint64_t use = ++useClock;
    Entry entry{stamp, std::nullopt, std::nullopt, 0};
    if (const auto found = entries.find(path); found != entries.end()) {
        // The old entry's bytes leave the total before the update and the new ones are added after
        // it, so the total stays equal to the sum over the map.
        totalBytes -= found->second.bytes();
        // The other half survives only while it describes the same file.
        if (found->second.stamp == stamp) entry = found->second;
    }
    entry.lastUse = use;
    // Runs with the lock held, so the callback must not call back into the memo: the mutex is not
    // recursive.
    update(entry);
    totalBytes += entry.bytes();
    entries.insert_or_assign(path, std::move(entry));
    // The entry just stored has the highest use number and goes last. If it alone exceeds the byte
    // budget, it is evicted too and the map ends up empty.
    while (!entries.empty() && (entries.size() > capacity || totalBytes > byteBudget)) {
        const auto oldest = std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        totalBytes -= oldest->second.bytes();
        entries.erase(oldest);
    }
}

TranscriptScanMemo::Conversation TranscriptScanMemo::recent(const std::string& path, const ConversationReader& read) {
    // The stamp must be taken before reading. If the file changes during the read, the result is
    // filed under the old stamp and the next lookup misses, where a stamp taken afterwards could
    // pass old text off as current.
    const std::optional<FileStamp> current = stamp(path);
    if (!current) return read(path);
    if (const std::optional<Recent> kept = lookup(path, *current, &Entry::recent)) {
        std::vector<ChatMessage> messages;
        messages.reserve(kept->messages.size());
        for (const auto& [isUser, text] : kept->messages) messages.emplace_back(isUser, text);
        return {kept->model, std::move(messages)};
    }
    Conversation result = read(path);
    if (!result.first && result.second.empty()) return result;
    Recent recent;
    recent.model = result.first;
    // Only text is counted: a 5-byte model name with messages of 10 and 20 bytes gives 35.
    recent.bytes = result.first ? result.first->size() : 0;
    for (const ChatMessage& message : result.second) {
        recent.messages.emplace_back(message.isUser, message.text);
        recent.bytes += message.text.size();
    }
    store(path, *current, [&](Entry& entry) { entry.recent = std::move(recent); });
    return result;
}

std::optional<std::string> TranscriptScanMemo::entrypoint(const std::string& path, const EntrypointReader& read) {
    const std::optional<FileStamp> current = stamp(path);
    if (!current) return read(path);
    if (std::optional<std::string> kept = lookup(path, *current, &Entry::entrypoint)) return kept;
    std::optional<std::string> result = read(path);
    if (!result) return result;
    store(path, *current, [&](Entry& entry) { entry.entrypoint = result; });
    return result;
}

std::size_t TranscriptScanMemo::count() const {
    std::lock_guard guard(lock);
    return entries.size();
}

std::size_t TranscriptScanMemo::bytes() const {
    std::lock_guard guard(lock);
    return totalBytes;
}

} // namespace torvel
