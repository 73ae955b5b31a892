/*
 * Sums token usage over the transcripts of one configuration folder, reading just the bytes added
 * since the cache was last used. A scan lists the project folders, notes each transcript's path by
 * session id, and reads on in those modified recently enough. Complete lines become cached
 * messages, one per message id and file, and the totals are added up anew from these messages on
 * every scan. The cache carries the read position, messages and ids between scans, and files that
 * drop out of the window lose their entry.
 */
#include "TorvelCore/AccountUsage/Readers/ClaudeUsageScanner.h"

#include "TorvelCore/Transcripts/SessionFileSearch.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel::ClaudeUsageScanner {

namespace {

// The most one read takes. It does not limit line length: a longer line is joined from several
// chunks.
constexpr std::size_t chunkBytes = 65'536;
// Its length is also what is cut off a file name to get the session id.
constexpr std::string_view extension = ".jsonl";

struct Attributes {
    TimePoint modified{};
    std::uint64_t size = 0;
};

// Regular files only: a FIFO or a folder named like a transcript is no transcript.
std::optional<Attributes> attributes(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is accepted with the target's size
    // and time.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const TimePoint modified(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(info.st_mtim.tv_sec) +
                                                                             std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
    return Attributes{modified, static_cast<std::uint64_t>(info.st_size)};
}

// Midnight in the machine's local time zone. If the conversion fails either way, the start of the
// UTC day stands in.
TimePoint startOfDay(TimePoint now) {
    const std::time_t reference = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(now));
    std::tm day{};
    if (!localtime_r(&reference, &day)) return std::chrono::floor<std::chrono::days>(now);
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    // Lets mktime work out whether daylight saving applies at midnight. On a day the clocks
    // change, the flag taken from `now` could put the result an hour off.
    day.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&day);
    if (midnight == static_cast<std::time_t>(-1)) return std::chrono::floor<std::chrono::days>(now);
    return TimePoint(std::chrono::seconds(midnight));
}

// Counts each complete line; a line that is not an assistant reply with usage (a bad UTF-8 byte
// among them) is skipped alone, so the replies around it still count.
void takeLine(std::string_view line, FileCache::FileEntry& entry) {
    // Lines are split at the line feed alone, so a CRLF ending leaves its carriage return here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return;
    std::optional<AssistantUsage> usage = parseAssistantUsage(line);
    if (!usage) return;
    // The first line with an id supplies the usage, and later lines with that id add nothing. The
    // id stays known after its message is dropped for age, so a late repeat is not counted either.
    if (!entry.seenIds.insert(usage->messageId).second) return;
    entry.entries.push_back({usage->timestamp, usage->usage});
}

// Reads what was appended since `consumedBytes` up to `size` (what the listing saw; more is read
// next time), line by line, up to the last line feed.
void consumeNewLines(const std::string& path, std::uint64_t size, FileCache::FileEntry& entry, std::unique_ptr<char[]>& chunk) {
    // Non-blocking: a FIFO swapped in after the listing must not stall the refresh.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The entry is left as it was, so the next scan tries the same bytes again.
    if (descriptor < 0) return;
    struct stat info {};
    // Checked again on the open descriptor, because the path may lead to another file than when it
    // was listed.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return;
    }
    std::string pending;
    // One buffer for the whole scan, left uninitialised: clearing 64 KiB per file would cost more
    // than reading what a busy transcript appends between two scans.
    if (!chunk) chunk.reset(new char[chunkBytes]);
    // `offset` moves with every byte read, `lineEnd` only past a line feed. Only the latter is
    // saved.
    std::uint64_t offset = entry.consumedBytes;
    std::uint64_t lineEnd = entry.consumedBytes;
    while (offset < size) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(chunkBytes, size - offset));
        const ssize_t count = ::pread(descriptor, chunk.get(), wanted, static_cast<off_t>(offset));
        // A signal interrupted the read before any data came, so the same read is repeated.
        if (count < 0 && errno == EINTR) continue;
        // An error or an early end of file stops the reading, but lines completed so far are kept.
        if (count <= 0) break;
        const std::string_view piece(chunk.get(), static_cast<std::size_t>(count));
        std::size_t start = 0;
        while (true) {
            const std::size_t feed = piece.find('\n', start);
            if (feed == std::string_view::npos) break;
            // A line that lies wholly inside one chunk is parsed in place; only one that crosses
            // chunks is copied into `pending`.
            if (pending.empty()) {
                takeLine(piece.substr(start, feed - start), entry);
            } else {
                pending.append(piece.substr(start, feed - start));
                takeLine(pending, entry);
                pending.clear();
            }
            start = feed + 1;
            lineEnd = offset + feed + 1;
        }
        pending.append(piece.substr(start));
        offset += static_cast<std::uint64_t>(count);
    }
    ::close(descriptor);
    // With 100 bytes consumed, a size of 150 and the last line feed at byte 139, this stores 140.
    // The ten bytes after it are dropped with `pending` and read again once the line is complete.
    entry.consumedBytes = lineEnd;
}

void add(ClaudeUsageTotals& into, const ClaudeUsageTotals& usage) {
    into.inputTokens += usage.inputTokens;
    into.outputTokens += usage.outputTokens;
    into.cacheCreationTokens += usage.cacheCreationTokens;
    into.cacheReadTokens += usage.cacheReadTokens;
    into.messageCount += usage.messageCount;
}

} // namespace

Snapshot scan(std::string_view claudeHome, TimePoint now, FileCache& cache) {
    const TimePoint fiveHoursAgo = now - std::chrono::hours(5);
    const TimePoint startOfToday = startOfDay(now);
    // The earlier of the two, so one window covers all the figures: at 15:00 it starts at
    // midnight, at 09:00 at 21:00 the day before.
    const TimePoint cutoff = std::min(startOfToday, now - std::chrono::hours(12));

    Snapshot snapshot;
    snapshot.scannedAt = now;
    std::unordered_set<std::string> seen;
    // Session id to path and modification time. If several projects hold the same session, the
    // most recently modified file wins; on equal times the first found stays.
    std::map<std::string, std::pair<std::string, TimePoint>> index;
    std::unique_ptr<char[]> chunk;

    const std::string projects = std::string(claudeHome) + "/projects";
    for (const std::string& project : SessionFileSearch::entryNames(projects).value_or(std::vector<std::string>{})) {
        const std::string folder = projects + "/" + project;
        for (const std::string& name : SessionFileSearch::entryNames(folder).value_or(std::vector<std::string>{})) {
            if (!name.ends_with(extension)) continue;
            std::string path = folder + "/" + name;
            const std::optional<Attributes> file = attributes(path);
            if (!file) continue;
            const std::string sessionId = name.substr(0, name.size() - extension.size());
            const auto known = index.find(sessionId);
            if (known == index.end() || known->second.second < file->modified) index[sessionId] = {path, file->modified};
            // Comes after the index step, so old transcripts are still listed, and before `seen`,
            // so their cache entries are dropped at the end. If such a file is written again, it
            // is read from the start.
            if (file->modified < cutoff) continue;
            seen.insert(path);

            auto cached = cache.files.find(path);
            if (cached == cache.files.end() || file->size < cached->second.consumedBytes) {
                // New, or rewritten shorter: read from the start, its ids forgotten.
                cached = cache.files.insert_or_assign(path, FileCache::FileEntry{}).first;
            }
            FileCache::FileEntry& entry = cached->second;
            // A file that has not grown past the last complete line is not even opened.
            if (entry.consumedBytes < file->size) consumeNewLines(path, file->size, entry, chunk);
            std::erase_if(entry.entries, [&](const FileCache::CachedMessage& message) { return message.timestamp < cutoff; });
            for (const FileCache::CachedMessage& message : entry.entries) {
                // A message from the future counts once its time has come.
                if (message.timestamp > now) continue;
                // The windows overlap, so one message may count in the five hours, in today and in
                // an hourly slot.
                if (message.timestamp >= fiveHoursAgo) add(snapshot.last5h, message.usage);
                if (message.timestamp >= startOfToday) add(snapshot.today, message.usage);
                // Whole hours, rounded down: a message 90 minutes old gives 1 and goes to slot 12
                // - 1 - 1 = 10, and one from this moment to slot 11. Future messages were skipped
                // above, so the value is not negative. The check below is needed because today may
                // reach back further than twelve hours.
                const auto hoursAgo = std::chrono::duration_cast<std::chrono::hours>(now - message.timestamp).count();
                if (hoursAgo < static_cast<std::int64_t>(sparklineHours)) {
                    snapshot.hourlyOutputTokens[sparklineHours - 1 - static_cast<std::size_t>(hoursAgo)] +=
                        message.usage.outputTokens;
                }
            }
        }
    }
    // Also forgets files that were deleted or could no longer be listed, so the cache does not
    // grow without end.
    std::erase_if(cache.files, [&](const auto& file) { return !seen.contains(file.first); });
    for (auto& [sessionId, found] : index) snapshot.transcripts.emplace(sessionId, std::move(found.first));
    return snapshot;
}

// With an empty cache, each recent transcript is read from its first byte.
Snapshot scan(std::string_view claudeHome, TimePoint now) {
    FileCache cache;
    return scan(claudeHome, now, cache);
}

std::string formatTokens(std::int64_t count) {
    if (count <= 999) return std::to_string(count);
    const double value = static_cast<double>(count);
    double scaled = value / 1e3;
    char suffix = 'K';
    // The limit is where one decimal would round up to 1000.0. So 999,949 gives "999.9K", while
    // 999,950 moves on to millions, rounds to 1.0 and gives "1M". The step to billions works the
    // same way.
    if (scaled >= 999.95) {
        scaled = value / 1e6;
        suffix = 'M';
        if (scaled >= 999.95) {
            scaled = value / 1e9;
            suffix = 'B';
        }
    }
    // Not printf: the app's locale may write a decimal comma.
    std::array<char, 48> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), scaled, std::chars_format::fixed, 1);
    std::string text(buffer.data(), written.ptr);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text + suffix;
}

} // namespace torvel::ClaudeUsageScanner
