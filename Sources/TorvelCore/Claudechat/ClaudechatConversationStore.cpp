#include "TorvelCore/Claudechat/ClaudechatConversationStore.h"

#include "TorvelCore/Claudechat/ClaudechatFiles.h"
#include "TorvelCore/Claudechat/IDBValueEnvelope.h"
#include "TorvelCore/Claudechat/LevelDBTable.h"

#include <algorithm>
#include <limits>
#include <map>

namespace torvel::ClaudechatConversationStore {

namespace {

// How much of an undecodable value is looked at for a blob reference.
constexpr std::size_t blobReferenceProbe = 16;

std::optional<double> number(const V8Value* value) { return value ? value->numberValue() : std::nullopt; }

bool isRecent(const V8Value& record, TimePoint cutoff) {
    std::optional<double> changed = number(record.member("conversationUpdatedAt"));
    if (!changed) changed = number(record.member("writtenAt"));
    if (!changed) return true;
    return *changed / 1000 >= secondsSince1970(cutoff);
}

enum class BlobReference { none, blob, other };

// What an undecodable value says of itself: a reference to a blob file (0xFF 0x11 0x01 after an
// optional record version), another wrapped value, or nothing readable.
BlobReference blobReference(std::span<const std::uint8_t> value) {
    const std::span<const std::uint8_t> head = value.first(std::min(value.size(), blobReferenceProbe));
    std::size_t start = 0;
    if (head.empty()) return BlobReference::none;
    if (head[0] != 0xFF) {
        const std::optional<LevelDBTable::Varint> version = LevelDBTable::readVarint64(head, 0);
        if (!version) return BlobReference::none;
        start = static_cast<std::size_t>(version->next);
    }
    if (head.size() < start + 3 || head[start] != 0xFF || head[start + 1] != 0x11) return BlobReference::none;
    return head[start + 2] == 0x01 ? BlobReference::blob : BlobReference::other;
}

double writtenTime(const V8Value& record) {
    return number(record.member("writtenAt")).value_or(-std::numeric_limits<double>::infinity());
}

std::map<std::string, V8Value> recentBlobRecords(const std::optional<std::string>& in, TimePoint cutoff) {
    std::map<std::string, V8Value> records;
    if (!in) return records;
    ClaudechatFiles::forEachRegularFileBeneath(*in, [&](const ClaudechatFiles::Entry& file) {
        if (file.modified < cutoff) return;
        const std::optional<Bytes> bytes = ClaudechatFiles::readStoredValue(file.path);
        if (!bytes) return;
        std::optional<V8Value> value = IDBValueEnvelope::decode(*bytes, 0);
        if (!value) return;
        const V8Value* uuid = value->member("conversationUuid");
        if (!uuid || !uuid->stringValue() || !value->member("tree")) return;
        const std::string id = *uuid->stringValue();
        const auto found = records.find(id);
        if (found != records.end() && writtenTime(found->second) >= writtenTime(*value)) return;
        records.insert_or_assign(id, std::move(*value));
    });
    return records;
}

} // namespace

const std::set<std::string, std::less<>>& chatProducts() {
    static const std::set<std::string, std::less<>> products{"chat", "hub"};
    return products;
}

ClaudechatConversationStoreRead read(const IndexedDBSnapshot& snapshot, std::uint64_t database,
                                     const std::optional<std::string>& blobDir, TimePoint cutoff) {
    ClaudechatConversationStoreRead out;
    const std::optional<std::uint64_t> trees = snapshot.objectStoreId(database, "trees");
    if (!trees) return out;
    std::map<std::string, V8Value, std::less<>> meta;
    if (const std::optional<std::uint64_t> metaStore = snapshot.objectStoreId(database, "meta")) {
        const std::vector<IndexedDBSnapshot::Record> records = snapshot.records(database, *metaStore);
        out.metaCount = static_cast<std::int64_t>(records.size());
        for (const IndexedDBSnapshot::Record& record : records) {
            if (!record.primaryKey) continue;
            if (std::optional<V8Value> value = IDBValueEnvelope::decode(record.value, 0)) {
                meta.insert_or_assign(*record.primaryKey, std::move(*value));
            }
        }
    }
    std::optional<std::map<std::string, V8Value>> blobs;
    const std::vector<IndexedDBSnapshot::Record> records = snapshot.records(database, *trees);
    out.treeCount = static_cast<std::int64_t>(records.size());
    const auto isChatProduct = [](const V8Value* product, bool absentPasses) {
        const std::string* text = product ? product->stringValue() : nullptr;
        if (!text) return absentPasses;
        return chatProducts().contains(*text);
    };
    for (const IndexedDBSnapshot::Record& record : records) {
        if (!record.primaryKey || record.primaryKey->find(':') != std::string::npos) {
            ++out.skipped;
            continue;
        }
        const std::string& key = *record.primaryKey;
        if (const auto found = meta.find(key); found != meta.end() && found->second.isObject()) {
            const V8Value& metaRecord = found->second;
            if (const V8Value* tombstone = metaRecord.member("tombstone"); tombstone && tombstone->boolValue() == true) {
                ++out.skipped;
                continue;
            }
            if (!isChatProduct(metaRecord.member("product"), true)) {
                ++out.skipped;
                continue;
            }
            if (!isRecent(metaRecord, cutoff)) {
                ++out.aged;
                continue;
            }
        }
        std::optional<V8Value> value = IDBValueEnvelope::decode(record.value, 0);
        if (!value) {
            switch (blobReference(record.value)) {
            case BlobReference::none:
            case BlobReference::other: ++out.skipped; continue;
            case BlobReference::blob: break;
            }
            if (!blobs) blobs = recentBlobRecords(blobDir, cutoff);
            const auto found = blobs->find(key);
            if (found == blobs->end()) {
                ++out.aged;
                continue;
            }
            value = found->second;
        }
        const V8Value* uuid = value->member("conversationUuid");
        if (!uuid || !uuid->stringValue() || *uuid->stringValue() != key || !isChatProduct(value->member("product"), true)) {
            ++out.skipped;
            continue;
        }
        if (!isRecent(*value, cutoff)) {
            ++out.aged;
            continue;
        }
        out.records.push_back(std::move(*value));
    }
    return out;
}

} // namespace torvel::ClaudechatConversationStore
