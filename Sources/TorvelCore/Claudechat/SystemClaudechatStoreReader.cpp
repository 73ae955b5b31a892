#include "TorvelCore/Claudechat/SystemClaudechatStoreReader.h"

#include "TorvelCore/Claudechat/ClaudechatConversationStore.h"
#include "TorvelCore/Claudechat/ClaudechatFiles.h"
#include "TorvelCore/Claudechat/ClaudechatWorkingFolder.h"
#include "TorvelCore/Claudechat/IDBValueEnvelope.h"
#include "TorvelCore/Claudechat/IndexedDBSnapshot.h"
#include "TorvelCore/Claudechat/LevelDBLog.h"
#include "TorvelCore/Claudechat/LevelDBTable.h"
#include "TorvelCore/Claudechat/ReactQueryNavigator.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/XDGBaseDirectory.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <span>

namespace torvel {

namespace {

constexpr std::string_view cacheRecordKey = "react-query-cache";
// The desktop app's store files are read whole; larger ones are neither copied nor read.
constexpr std::size_t storeFileMaximumSize = FileContents::defaultMaximumSize;

// Where a stored copy of the cache came from. Any blob copy outranks every log copy, and any log
// copy every table copy; within a kind the latest blob, the last put and the highest sequence win.
struct CandidateSource {
    enum class Kind { blob, log, table };
    Kind kind = Kind::table;
    TimePoint mtime;               // blob
    std::int64_t order = 0;        // log: the put's place among the puts of the log files
    std::uint64_t sequence = 0;    // table
};

struct Candidate {
    std::span<const std::uint8_t> bytes;  // a put's value
    std::string blobPath;                 // or a blob file, read when its turn comes
    CandidateSource source;
};

bool ranksBefore(const Candidate& a, const Candidate& b) {
    if (a.source.kind != b.source.kind) return a.source.kind < b.source.kind;
    switch (a.source.kind) {
    case CandidateSource::Kind::blob: return a.source.mtime > b.source.mtime;
    case CandidateSource::Kind::log: return a.source.order > b.source.order;
    case CandidateSource::Kind::table: return a.source.sequence > b.source.sequence;
    }
    return false;
}

bool isCache(const V8Value& value) { return value.member("buster") && value.member("clientState"); }

// The cache of the best-ranked candidate that decodes into one: the copy that choosing among all
// decoded copies would pick, while decoding only the copies ranked above it. Equal ranks keep the
// order the candidates were met in.
std::optional<V8Value> pickNewest(std::vector<Candidate> candidates) {
    std::stable_sort(candidates.begin(), candidates.end(), ranksBefore);
    for (const Candidate& candidate : candidates) {
        std::optional<V8Value> value;
        if (candidate.source.kind == CandidateSource::Kind::blob) {
            const std::optional<Bytes> bytes = ClaudechatFiles::readStoredValue(candidate.blobPath);
            if (bytes) value = IDBValueEnvelope::decode(*bytes, 0);
        } else {
            value = IDBValueEnvelope::decode(candidate.bytes, 0);
        }
        if (value && isCache(*value)) return value;
    }
    return std::nullopt;
}

std::string extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return std::string(name.substr(dot + 1));
}

// The operations of every table file and then of every log file: the order the snapshot takes.
struct LevelDBEntries {
    std::vector<LevelDBSequencedEntry> all;
    std::size_t tableCount = 0;

    std::span<const LevelDBSequencedEntry> tables() const { return std::span(all).first(tableCount); }
    std::span<const LevelDBSequencedEntry> logs() const { return std::span(all).subspan(tableCount); }
};

void append(std::vector<LevelDBSequencedEntry>& to, std::vector<LevelDBSequencedEntry>&& from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// Every table and log file of the folder in name order, which is creation order for LevelDB's
// zero-padded file numbers.
LevelDBEntries leveldbEntries(const std::string& in) {
    LevelDBEntries out;
    const std::optional<std::vector<ClaudechatFiles::Entry>> files = ClaudechatFiles::list(in);
    if (!files) return out;
    std::vector<LevelDBSequencedEntry> logs;
    for (const ClaudechatFiles::Entry& file : *files) {
        const std::string kind = extension(file.name);
        if (kind == "ldb" || kind == "sst") {
            if (const std::optional<Bytes> bytes = FileContents::read(file.path)) append(out.all, LevelDBTable::entries(*bytes));
        } else if (kind == "log") {
            if (std::optional<std::vector<LevelDBSequencedEntry>> entries = LevelDBLog::readSequenced(file.path)) {
                append(logs, std::move(*entries));
            }
        }
    }
    out.tableCount = out.all.size();
    append(out.all, std::move(logs));
    return out;
}

// The blob files of every database but the one skipped (the conversation store's, which reads its
// own), each entry's own file first and then everything beneath it.
void blobCandidates(const std::string& in, const std::optional<std::string>& skipping, std::vector<Candidate>& into) {
    const std::optional<std::vector<ClaudechatFiles::Entry>> entries = ClaudechatFiles::list(in);
    if (!entries) return;
    const auto add = [&](const ClaudechatFiles::Entry& file) {
        into.push_back(Candidate{{}, file.path, CandidateSource{CandidateSource::Kind::blob, file.modified}});
    };
    for (const ClaudechatFiles::Entry& entry : *entries) {
        if (skipping && entry.name == *skipping) continue;
        if (entry.regularFile) add(entry);
        if (entry.folder) ClaudechatFiles::forEachRegularFileBeneath(entry.path, add);
    }
}

std::string lowerHex(std::uint64_t value) {
    constexpr char digits[] = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    return out;
}

std::int64_t windowMinutes(double window) {
    const double minutes = std::trunc(window / 60);
    if (!(minutes > -0x1p63)) return std::numeric_limits<std::int64_t>::min();
    if (minutes >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(minutes);
}

ClaudechatReadSummary emptySummary(ClaudechatReadSummary::Store store, std::int64_t minutes) {
    ClaudechatReadSummary summary;
    summary.store = store;
    summary.shape = ClaudechatReadSummary::Shape::unknown;
    summary.windowMinutes = minutes;
    return summary;
}

std::int64_t queryCount(const V8Value& cache) {
    const V8Value* clientState = cache.member("clientState");
    const V8Value* queries = clientState ? clientState->member("queries") : nullptr;
    const V8Value::Elements* list = queries ? queries->arrayElements() : nullptr;
    return list ? static_cast<std::int64_t>(list->size()) : 0;
}

// Stored values are small: a copy skips files too large to be read, and, in the blob folder, the
// attachments that are no stored value at all.
bool isStoreFile(int, const struct stat& status) {
    return static_cast<std::uint64_t>(status.st_size) <= storeFileMaximumSize;
}

bool isStoredValueFile(int descriptor, const struct stat& status) {
    if (!isStoreFile(descriptor, status)) return false;
    std::uint8_t head[64];
    const ssize_t count = ::pread(descriptor, head, sizeof head, 0);
    return count > 0 && IDBValueEnvelope::beginsWithHeader(std::span<const std::uint8_t>(head, static_cast<std::size_t>(count)));
}

} // namespace

std::string SystemClaudechatStoreReader::defaultDir() {
    return PathString::appendingPathComponent(PathString::appendingPathComponent(XDGBaseDirectory::configHome(), "Claude"),
                                              "IndexedDB");
}

std::string SystemClaudechatStoreReader::levelDBFolderName() {
    return "https_" + std::string(webHost) + "_0.indexeddb.leveldb";
}

std::string SystemClaudechatStoreReader::blobFolderName() { return "https_" + std::string(webHost) + "_0.indexeddb.blob"; }

SystemClaudechatStoreReader::SystemClaudechatStoreReader(std::string indexedDBDir, std::string workingFolderParent)
    : indexedDBDir(std::move(indexedDBDir)),
      workingFolderParent(workingFolderParent.empty() ? ClaudechatWorkingFolder::defaultParent()
                                                      : std::move(workingFolderParent)) {}

std::optional<TimePoint> SystemClaudechatStoreReader::newestLogMtime(const std::string& indexedDBDir) {
    const std::optional<std::vector<ClaudechatFiles::Entry>> files =
        ClaudechatFiles::list(PathString::appendingPathComponent(indexedDBDir, levelDBFolderName()));
    if (!files) return std::nullopt;
    std::optional<TimePoint> newest;
    for (const ClaudechatFiles::Entry& file : *files) {
        if (extension(file.name) != "log") continue;
        if (!newest || file.modified > *newest) newest = file.modified;
    }
    return newest;
}

bool SystemClaudechatStoreReader::isSignedOutCache(const V8Value& cache) {
    const V8Value* buster = cache.member("buster");
    const std::string* text = buster ? buster->stringValue() : nullptr;
    return text && text->ends_with(":anon");
}

std::optional<std::vector<DecodedConversation>> SystemClaudechatStoreReader::readRecent(TimePoint now,
                                                                                        double window) const {
    return readRecentReport(now, window, true).conversations;
}

ClaudechatReadReport SystemClaudechatStoreReader::readRecentReport(TimePoint now, double window) const {
    return readRecentReport(now, window, true);
}

ClaudechatReadReport SystemClaudechatStoreReader::readRecentReport(TimePoint now, double window,
                                                                   bool includeChats) const {
    const std::int64_t minutes = windowMinutes(window);
    const std::string sourceLevelDB = PathString::appendingPathComponent(indexedDBDir, levelDBFolderName());
    const std::string sourceBlobs = PathString::appendingPathComponent(indexedDBDir, blobFolderName());
    ClaudechatReadReport report;
    report.cacheReading = ReactQueryCacheReading::unreadable();
    if (includeChats) report.summary = emptySummary(ClaudechatReadSummary::Store::absent, minutes);

    // The folder goes with this value on every path out of the read.
    std::optional<ClaudechatWorkingFolder> working = ClaudechatWorkingFolder::create(workingFolderParent);
    if (!working) return report;
    if (!working->copyFolder(sourceLevelDB, levelDBFolderName(), isStoreFile)) return report;
    const bool blobsCopied =
        ::access(sourceBlobs.c_str(), F_OK) == 0 && working->copyFolder(sourceBlobs, blobFolderName(), isStoredValueFile);
    const std::string blobs = working->pathOf(blobFolderName());

    const LevelDBEntries entries = leveldbEntries(working->pathOf(levelDBFolderName()));
    const IndexedDBSnapshot snapshot(entries.all);
    const std::optional<std::uint64_t> storeDatabase = snapshot.databaseId(ClaudechatConversationStore::databaseName);
    std::optional<std::string> storeBlobFolder;
    if (storeDatabase) storeBlobFolder = lowerHex(*storeDatabase);

    // The conversation store's own values are read with the store, never as the cache.
    const auto isStoreKey = [&](const Bytes& key) {
        if (!storeDatabase) return false;
        const std::optional<IndexedDBSnapshot::KeyPrefix> prefix = IndexedDBSnapshot::prefix(key);
        return prefix && prefix->db == *storeDatabase;
    };
    std::vector<Candidate> candidates;
    std::int64_t order = 0;
    for (const LevelDBSequencedEntry& entry : entries.logs()) {
        const LevelDBPut* put = entry.put();
        if (!put) continue;
        const std::int64_t place = order++;
        if (isStoreKey(entry.key)) continue;
        candidates.push_back(Candidate{put->value, {}, CandidateSource{CandidateSource::Kind::log, {}, place}});
    }
    for (const LevelDBSequencedEntry& entry : entries.tables()) {
        const LevelDBPut* put = entry.put();
        if (!put || isStoreKey(entry.key)) continue;
        candidates.push_back(Candidate{put->value, {}, CandidateSource{CandidateSource::Kind::table, {}, 0, entry.sequence}});
    }
    if (blobsCopied) blobCandidates(blobs, storeBlobFolder, candidates);
    const std::optional<V8Value> cache = pickNewest(std::move(candidates));

    if (cache && isSignedOutCache(*cache)) {
        report.cacheReading = ReactQueryCacheReading::signedOut();
        if (includeChats) {
            ClaudechatReadSummary summary = emptySummary(ClaudechatReadSummary::Store::decoded, minutes);
            summary.queries = queryCount(*cache);
            summary.signedOut = true;
            report.summary = summary;
        }
        return report;
    }
    if (cache) {
        report.cacheReading = ReactQueryCacheReading::decoded(*cache);
    } else if (snapshot.holdsRecord(cacheRecordKey)) {
        report.cacheReading = ReactQueryCacheReading::unreadable();
    } else {
        report.cacheReading = ReactQueryCacheReading::absent();
    }
    if (!includeChats) return report;

    const TimePoint cutoff = addingSeconds(now, -(window + clockSkewTolerance));
    ClaudechatConversationStoreRead store;
    if (storeDatabase) {
        const std::optional<std::string> storeBlobs =
            storeBlobFolder ? std::optional(PathString::appendingPathComponent(blobs, *storeBlobFolder)) : std::nullopt;
        store = ClaudechatConversationStore::read(snapshot, *storeDatabase, storeBlobs, cutoff);
    }
    if (report.cacheReading.is<ReactQueryCacheReading::Unreadable>() ||
        (!cache && store.metaCount <= 0 && store.treeCount <= 0)) {
        report.summary = emptySummary(ClaudechatReadSummary::Store::undecodable, minutes);
        return report;
    }

    const ReactQueryScan scan = ReactQueryNavigator::scan(cache, store.records);
    std::vector<DecodedConversation> fresh;
    for (const DecodedConversation& conversation : scan.conversations) {
        const double age = secondsBetween(conversation.lastActivityAt, now);
        if (age < window && age >= -clockSkewTolerance) fresh.push_back(conversation);
    }
    std::stable_sort(fresh.begin(), fresh.end(), [](const DecodedConversation& a, const DecodedConversation& b) {
        return a.lastActivityAt > b.lastActivityAt;
    });

    ClaudechatReadSummary summary = emptySummary(ClaudechatReadSummary::Store::decoded, minutes);
    if (store.treeCount > 0 || store.metaCount > 0) {
        summary.shape = ClaudechatReadSummary::Shape::conversationStore;
    } else if (scan.hubTranscripts > 0) {
        summary.shape = ClaudechatReadSummary::Shape::new_;
    } else if (scan.treeTranscripts > 0) {
        summary.shape = ClaudechatReadSummary::Shape::old;
    }
    summary.queries = scan.queries;
    summary.treeTranscripts = scan.treeTranscripts;
    summary.hubTranscripts = scan.hubTranscripts;
    summary.hubRejected = scan.hubRejected;
    summary.storeTranscripts = scan.storeTranscripts;
    summary.storeMeta = store.metaCount;
    summary.storeTrees = store.treeCount;
    summary.storeAged = store.aged;
    summary.storeSkipped = store.skipped + scan.storeRejected;
    summary.listRows = scan.listRows;
    summary.rowOnly = scan.rowOnly;
    summary.qualifying = static_cast<std::int64_t>(scan.conversations.size());
    summary.fresh = static_cast<std::int64_t>(fresh.size());
    summary.running = std::count_if(fresh.begin(), fresh.end(), [](const DecodedConversation& c) { return c.isRunning; });
    summary.archivedSkipped = scan.archivedSkipped;

    if (scan.chatListRead) {
        std::map<std::string, PromptKind> asking;
        for (const DecodedConversation& conversation : scan.conversations) {
            if (conversation.awaitingInput) asking.try_emplace(conversation.id, *conversation.awaitingInput);
        }
        report.askingConversations = std::move(asking);
    }
    report.conversations = std::move(fresh);
    report.summary = summary;
    return report;
}

} // namespace torvel
