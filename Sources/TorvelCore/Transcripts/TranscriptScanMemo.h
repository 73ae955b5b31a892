#pragma once

#include "TorvelCore/Session/ChatMessage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

// Spares the discovery scan from reading Claude transcripts again that have not changed since it
// last read them: per path, the recent conversation and the entry point, each valid only while
// the file's stamp is unchanged. Bounded by count and by the bytes of the text it keeps; the
// least recently used entry goes first. Any thread may call it; files are read outside the lock.
class TranscriptScanMemo {
public:
    // A file's identity and version as `stat` tells them (links followed).
    struct FileStamp {
        std::int64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t size = 0;
        std::int64_t mtimeSeconds = 0;
        std::int64_t mtimeNanoseconds = 0;
        std::int64_t ctimeSeconds = 0;
        std::int64_t ctimeNanoseconds = 0;

        bool operator==(const FileStamp&) const = default;
    };

    using Conversation = std::pair<std::optional<std::string>, std::vector<ChatMessage>>;
    using ConversationReader = std::function<Conversation(const std::string& path)>;
    using EntrypointReader = std::function<std::optional<std::string>(const std::string& path)>;

    static constexpr std::size_t capacity = 32;
    static constexpr std::size_t byteBudget = 4'194'304;

    static TranscriptScanMemo& shared();
    // None when the path cannot be stat-ed.
    static std::optional<FileStamp> stamp(const std::string& path);

    // A hit returns the kept model and messages with fresh message ids. A read that finds neither
    // a model nor a message is not kept, nor is a missing entry point.
    Conversation recent(const std::string& path, const ConversationReader& read);
    std::optional<std::string> entrypoint(const std::string& path, const EntrypointReader& read);

    std::size_t count() const;
    std::size_t bytes() const;

private:
    struct Recent {
        std::optional<std::string> model;
        std::vector<std::pair<bool, std::string>> messages;
        std::size_t bytes = 0;
    };
    struct Entry {
        FileStamp stamp;
        std::optional<Recent> recent;
        std::optional<std::string> entrypoint;
        std::uint64_t lastUse = 0;
        std::size_t bytes() const { return (recent ? recent->bytes : 0) + (entrypoint ? entrypoint->size() : 0); }
    };

    template <typename Value>
    std::optional<Value> lookup(const std::string& path, const FileStamp& stamp, std::optional<Value> Entry::*half);
    void store(const std::string& path, const FileStamp& stamp, const std::function<void(Entry&)>& update);

    mutable std::mutex lock;
    std::map<std::string, Entry> entries;
    std::size_t totalBytes = 0;
    std::uint64_t useClock = 0;
};

} // namespace torvel
