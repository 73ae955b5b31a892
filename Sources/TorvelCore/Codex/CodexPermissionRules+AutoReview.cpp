/*
 * Works out whether a Codex request goes to an automatic reviewer, from the event itself, the
 * session transcript and Codex's configuration. reviewerLookup collects the event's own reviewer
 * value and the two paths. latestTurnReviewer scans the transcript backwards, so the newest turn
 * is found without reading the whole file, and autoReviewEnabled reads the configuration and
 * remembers its verdict until the file's stamp changes. The remembered verdicts are the state
 * shared between threads, reached under a mutex.
 */
#include "TorvelCore/Codex/CodexPermissionRules.h"

#include "TorvelCore/Codex/CodexConfigFile.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace torvel {

namespace {

// Codex's configuration is a small hand-edited file; anything larger is not read at all.
constexpr std::size_t configurationByteLimit = 1024 * 1024;

// The map may be touched only with the lock held. Lookup and store lock separately, so two threads
// may both work out a verdict for the same file; the later store wins.
struct AutoReviewCache {
    std::mutex autoReviewCacheLock;
    std::map<std::string, CodexPermissionRules::AutoReviewVerdict> verdicts;
};

AutoReviewCache& autoReviewCache() {
    // Never destroyed: hook decisions may still run on pool threads while the process exits.
    static auto* cache = new AutoReviewCache();
    return *cache;
}

// Owns one descriptor and closes it on every way out, exceptions included. Copying is barred
// because two owners would close the same number twice, by then perhaps another file's. A negative
// value stands for a failed open and is not closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd; }

private:
    int fd;
};

// Reads exactly buffer.size() bytes at `offset`; false when the file yields fewer.
bool readExactly(int fd, Bytes& buffer, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        // pread may deliver less than asked, so the loop continues from what is done. An
        // interrupted call is repeated; 0 means the file ended early, for instance because it
        // shrank.
        const ssize_t count =
            ::pread(fd, buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// The result counts from the start of the buffer, not from `from`; `to` itself is excluded.
std::optional<std::size_t> firstLineFeed(const Bytes& bytes, std::size_t from, std::size_t to) {
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(to);
    const auto found = std::find(begin, end, std::uint8_t('\n'));
    if (found == end) return std::nullopt;
    return static_cast<std::size_t>(found - bytes.begin());
}

std::optional<std::size_t> lastLineFeed(const Bytes& bytes, std::size_t from, std::size_t to) {
    // The index runs one ahead of the byte it tests, so the unsigned counter can stop at `from` =
    // 0 without wrapping.
    for (std::size_t index = to; index > from; --index) {
        if (bytes[index - 1] == '\n') return index - 1;
    }
    return std::nullopt;
}

// A blank string counts as absent, which lets callers move on to another source.
std::optional<std::string> nonBlankTrimmedString(const JSON& object, std::string_view key) {
    const std::optional<std::string> value = JSONReading::string(object, key);
    if (!value) return std::nullopt;
    std::string trimmed = Text::trimmed(*value);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

std::string normalizedReviewer(std::string_view value) {
    const std::string trimmed = Text::trimmed(value);
    // Strips any run of quotes at either end, paired or not, before lowercasing: "Auto_Review" in
    // quotes becomes auto_review. A value of quotes alone becomes empty and names no reviewer.
    const std::size_t first = trimmed.find_first_not_of("\"'");
    if (first == std::string::npos) return "";
    const std::size_t last = trimmed.find_last_not_of("\"'");
    return Text::lowercased(std::string_view(trimmed).substr(first, last - first + 1));
}

std::string resolvedPath(const std::string& path) {
    // With a null buffer realpath allocates the result, which has to be freed here. On failure the
    // path is used as given.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string result = resolved;
    std::free(resolved);
    return result;
}

CodexPermissionRules::AutoReviewStamp stampOf(const std::string& path) {
    struct stat info {};
    // A failed stat gives the default stamp. Size is kept beside the time so that two edits with
    // the same timestamp still differ when their lengths do.
    if (::stat(path.c_str(), &info) != 0) return {};
    const auto sinceEpoch = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    return {TimePoint(std::chrono::duration_cast<TimePoint::duration>(sinceEpoch)),
            static_cast<std::int64_t>(info.st_size)};
}

std::optional<std::string> configurationText(const std::string& path) {
    const std::optional<Bytes> bytes = FileContents::read(path, configurationByteLimit);
    // Invalid UTF-8 is treated like an unreadable file, so autoReviewEnabled answers false and
    // caches nothing.
    if (!bytes || !Text::isValidUTF8(asStringView(*bytes))) return std::nullopt;
    return std::string(asStringView(*bytes));
}

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> result;
    std::u32string current;
    for (char32_t scalar : Text::scalars(text)) {
        if (Text::isNewline(scalar)) {
            result.push_back(Text::utf8(current));
            current.clear();
        } else {
            current.push_back(scalar);
        }
    }
    // The text after the last newline is a line too, even when empty.
    result.push_back(Text::utf8(current));
    return result;
}

} // namespace

std::optional<CodexPermissionRules::ReviewerLookup> CodexPermissionRules::reviewerLookup(const HookEvent& event) {
    if (!StatusDriverRouting::isCodexEvent(event) || StatusReplies::gateRunsOnNoDecision(event)) return std::nullopt;
    ReviewerLookup lookup;
    lookup.transcriptPath = nonBlankTrimmedString(event.rawJSON, "transcript_path");
    lookup.payloadReviewer = eventReviewerValue(event.rawJSON);
    // The path is set without checking that the file exists; autoReviewEnabled does that.
    lookup.configPath = codexHome() + "/config.toml";
    return lookup;
}

bool CodexPermissionRules::isAutoReviewReviewer(std::string_view value) {
    const std::string normalized = normalizedReviewer(value);
    return normalized == "auto_review" || normalized == "guardian_subagent";
}

// Three answers: true for an automatic reviewer, false for "user", and none for any other name, so
// an unknown value is not mistaken for a person.
std::optional<bool> CodexPermissionRules::knownReviewerVerdict(std::string_view value) {
    if (isAutoReviewReviewer(value)) return true;
    if (normalizedReviewer(value) == "user") return false;
    return std::nullopt;
}

std::optional<std::string> CodexPermissionRules::eventReviewerValue(const JSON& payload) {
    // The first key with a non-blank value wins; a blank one falls through to the next spelling.
    for (std::string_view key : {"approvals_reviewer", "approvalsReviewer", "_approvals_reviewer"}) {
        if (std::optional<std::string> value = nonBlankTrimmedString(payload, key)) return value;
    }
    return std::nullopt;
}

std::optional<std::string> CodexPermissionRules::latestTurnReviewer(const std::string& inTranscriptPath,
                                                                    std::uint64_t capBytes, std::uint64_t chunkBytes,
                                                                    std::int64_t lineCapBytes,
                                                                    const ObserveHeldBytes& observeHeldBytes) {
    // The path comes from a hook payload: a FIFO or device there must never block the scan.
    const FileDescriptor file(::open(inTranscriptPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return std::nullopt;
    // Checks the opened descriptor rather than the path, so the file tested is the file read.
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // The end is taken once; lines appended during the scan are not seen.
    const off_t endOffset = ::lseek(file.get(), 0, SEEK_END);
    if (endOffset <= 0 || capBytes == 0) return std::nullopt;

    const auto end = static_cast<std::uint64_t>(endOffset);
    // At most the last capBytes are read. For a 250-byte file, a cap of 200 and chunks of 100, the
    // floor is 50 and the passes read 150 to 250, then 50 to 150.
    const std::uint64_t floor = end <= capBytes ? 0 : end - capBytes;
    // A chunk of 0 would leave the cursor where it is and the loop would not end.
    const std::uint64_t chunk = chunkBytes == 0 ? 1 : chunkBytes;
    const auto lineLongerThanCap = [lineCapBytes](std::size_t length) {
        // A negative cap makes every line too long; testing it first also keeps the cast to
        // unsigned meaningful.
        return lineCapBytes < 0 || static_cast<std::uint64_t>(length) > static_cast<std::uint64_t>(lineCapBytes);
    };

    try {
        std::uint64_t cursor = end;
        Bytes held;
        bool skipping = false;
        while (cursor > floor) {
            const std::uint64_t start = cursor - floor > chunk ? cursor - chunk : floor;
            Bytes buffer(static_cast<std::size_t>(cursor - start));
            if (!readExactly(file.get(), buffer, start)) return std::nullopt;
            // The held bytes complete the line the previous pass found cut at its start.
            buffer.insert(buffer.end(), held.begin(), held.end());
            held.clear();
            if (observeHeldBytes) observeHeldBytes(static_cast<std::int64_t>(buffer.size()));

            std::size_t upper = buffer.size();
            if (skipping) {
                // The previous pass dropped the start of an over-long line. Without a line feed
                // this chunk lies wholly inside that line, so it is passed over and nothing is
                // held.
                const std::optional<std::size_t> last = lastLineFeed(buffer, 0, buffer.size());
                if (!last) {
                    if (start == floor) return std::nullopt;
                    cursor = start;
                    continue;
                }
                // What follows belongs to the over-long line.
                upper = *last;
            }
            const std::optional<std::size_t> first = firstLineFeed(buffer, 0, buffer.size());
            // Bytes before the first line feed belong to a line that begins in an earlier chunk,
            // unless the chunk starts the file. Without a line feed the range is empty and the
            // search finds nothing.
            const std::size_t lower = start == 0 ? 0 : (first ? *first + 1 : buffer.size());
            if (std::optional<JSON> payload = latestTurnContextPayload(buffer, lower, upper, lineCapBytes)) {
                // The newest turn context decides, even when it names no reviewer.
                return nonBlankTrimmedString(*payload, "approvals_reviewer");
            }
            if (start == floor) return std::nullopt;

            const std::size_t cut = first ? *first : buffer.size();
            // Only the unfinished line is carried to the next pass, and only while it is within
            // the cap. This keeps the buffer to one chunk plus lineCapBytes, however long a line
            // is.
            skipping = lineLongerThanCap(cut);
            if (!skipping) held.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(cut));
            cursor = start;
        }
    } catch (const std::exception&) {
        // A chunk size the machine cannot hold.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<JSON> CodexPermissionRules::latestTurnContextPayload(const Bytes& in, std::size_t from, std::size_t to,
                                                                   std::int64_t lineCapBytes) {
    const std::string_view bytes = asStringView(in);
    std::size_t lo = from;
    std::size_t hi = std::min(to, bytes.size());
    while (lo < hi) {
        // Searching for the marker from the right means that only lines containing it are parsed,
        // newest first. The marker may also occur inside other text, which is why the record's
        // type is checked below.
        const std::size_t found = bytes.substr(lo, hi - lo).rfind(turnContextMarker);
        if (found == std::string_view::npos) return std::nullopt;
        const std::size_t matchStart = lo + found;
        const std::size_t matchEnd = matchStart + turnContextMarker.size();
        const std::optional<std::size_t> before = lastLineFeed(in, lo, matchStart);
        // Without a line feed before the match the line starts at `lo`, so callers must pass a
        // `from` that is itself the start of a line.
        const std::size_t lineStart = before ? *before + 1 : lo;
        const std::size_t lineEnd = firstLineFeed(in, matchEnd, hi).value_or(hi);
        const std::size_t length = lineEnd - lineStart;
        if (lineCapBytes >= 0 && static_cast<std::uint64_t>(length) <= static_cast<std::uint64_t>(lineCapBytes)) {
            const std::optional<JSON> record = JSONReading::parse(bytes.substr(lineStart, length));
            if (record && JSONReading::string(*record, "type") == std::optional<std::string>("turn_context")) {
                const JSON* payload = JSONReading::member(*record, "payload");
                // A turn context without an object as payload gives an empty object, not none;
                // none would make the scan go on to an older turn.
                return payload && payload->is_object() ? *payload : JSON::object();
            }
        }
        // Moves on to the lines before this one, so the range shrinks each time.
        hi = lineStart;
    }
    return std::nullopt;
}

bool CodexPermissionRules::autoReviewEnabled(const std::string& atPath, const FileManager& fileManager,
                                             const ReadContents& readContents) {
    if (!fileManager.fileExists(atPath)) return false;
    // The cache serves only the standard file manager, told by its address; with another one each
    // call reads afresh.
    const bool useCache = &fileManager == &FileManager::standard();
    const std::string resolved = resolvedPath(atPath);
    // The stamp is taken before the contents. If the file changes in between, the verdict is
    // stored under the old stamp and the next call reads again; the other order could keep an
    // outdated verdict under the new stamp.
    const AutoReviewStamp stamp = stampOf(resolved);
    if (useCache) {
        if (const std::optional<AutoReviewVerdict> cached = cachedAutoReviewVerdict(resolved);
            cached && cached->stamp == stamp) {
            return cached->enabled;
        }
    }
    const std::optional<std::string> contents = readContents ? readContents(atPath) : configurationText(atPath);
    // An unreadable file is not cached, so the next request tries again.
    if (!contents) return false;
    const bool enabled = configEnablesAutoReview(*contents);
    if (useCache) storeAutoReviewVerdict(resolved, AutoReviewVerdict{stamp, enabled});
    return enabled;
}

// The active profile's reviewer beats the top-level one, even when it turns auto review off. With
// profile = "work", a top-level "user" and "auto_review" under [profiles.work], the result is
// true. The choice waits until after the loop because profile tables follow the top-level keys.
bool CodexPermissionRules::configEnablesAutoReview(std::string_view configuration) {
    std::optional<std::string> table;  // none at the top level
    std::optional<std::string> activeProfile;
    std::optional<std::string> topLevelReviewer;
    std::map<std::string, std::string> profileReviewers;
    constexpr std::string_view profilesPrefix = "profiles.";

    for (const std::string& rawLine : lines(configuration)) {
        const std::string line = Text::trimmed(CodexConfigFile::stripTomlComment(rawLine));
        if (line.empty()) continue;
        if (std::optional<std::string> name = tomlTableName(line)) {
            table = std::move(name);
            continue;
        }
        // Splits at the first "=", so a value may contain more of them.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = Text::trimmed(std::string_view(line).substr(0, equals));
        std::string value = tomlScalarString(std::string_view(line).substr(equals + 1));
        if (!table) {
            if (key == "profile") activeProfile = std::move(value);
            else if (key == "approvals_reviewer") topLevelReviewer = std::move(value);
        } else if (table->starts_with(profilesPrefix) && key == "approvals_reviewer") {
            // The profile name may be quoted in the header: [profiles."my work"] is stored as my
            // work, the same form the `profile` value takes.
            const std::string profile = tomlScalarString(std::string_view(*table).substr(profilesPrefix.size()));
            if (!profile.empty()) profileReviewers[profile] = std::move(value);
        }
    }
    if (activeProfile) {
        if (const auto found = profileReviewers.find(*activeProfile); found != profileReviewers.end()) {
            return isAutoReviewReviewer(found->second);
        }
    }
    return topLevelReviewer && isAutoReviewReviewer(*topLevelReviewer);
}

std::optional<std::string> CodexPermissionRules::tomlTableName(std::string_view line) {
    const std::string text = Text::trimmed(line);
    // One character cannot be both brackets, so the text has at least two and the subtraction
    // below cannot wrap. "[ profiles.work ]" gives profiles.work.
    if (!text.starts_with('[') || !text.ends_with(']') || text.starts_with("[[")) return std::nullopt;
    return Text::trimmed(std::string_view(text).substr(1, text.size() - 2));
}

std::string CodexPermissionRules::tomlScalarString(std::string_view text) {
    std::string trimmed = Text::trimmed(text);
    // The length test keeps a lone quote from passing as a pair. Only matching quotes are removed,
    // and escapes inside them stay as written.
    if (trimmed.size() > 1 && (trimmed.front() == '"' || trimmed.front() == '\'') && trimmed.back() == trimmed.front()) {
        return trimmed.substr(1, trimmed.size() - 2);
    }
    return trimmed;
}

std::optional<CodexPermissionRules::AutoReviewVerdict> CodexPermissionRules::cachedAutoReviewVerdict(
    const std::string& path) {
    AutoReviewCache& cache = autoReviewCache();
    std::lock_guard guard(cache.autoReviewCacheLock);
    const auto found = cache.verdicts.find(path);
    if (found == cache.verdicts.end()) return std::nullopt;
    // Returns a copy made under the lock, so another thread clearing the map cannot affect it.
    // Comparing the stamp is left to the caller.
    return found->second;
}

void CodexPermissionRules::storeAutoReviewVerdict(const std::string& path, const AutoReviewVerdict& verdict) {
    AutoReviewCache& cache = autoReviewCache();
    std::lock_guard guard(cache.autoReviewCacheLock);
    // A new path arriving at a full cache empties it completely, which costs only fresh reads
    // later. Updating a path already present does not add an entry, so nothing is cleared.
    if (cache.verdicts.size() >= autoReviewCacheCapacity && !cache.verdicts.contains(path)) cache.verdicts.clear();
    cache.verdicts.insert_or_assign(path, verdict);
}

} // namespace torvel
