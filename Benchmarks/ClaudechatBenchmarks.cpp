/*
 * Measures reading the desktop app's chat store at three depths: a whole store on disk, one cached
 * value already in memory, and single compressed blocks. The helpers at the top build chats from
 * seeded random words, so a run works on the same text each time. GeneratedStore writes them to a
 * temporary folder through the test fixture, and the first benchmark reads that folder with the
 * system reader. The other two prepare their input in memory before timing starts. Failed reads
 * and decodes stop the first two benchmarks with an error, so a quick failure can't pass for a
 * quick read.
 */
#include "TorvelCore/Claudechat/ClaudechatConversationStore.h"
#include "TorvelCore/Claudechat/IDBValueEnvelope.h"
#include "TorvelCore/Claudechat/Snappy.h"
#include "TorvelCore/Claudechat/SystemClaudechatStoreReader.h"
#include "TorvelCore/Support/ISO8601.h"

#include "Support/DesktopStore/DesktopStoreFixture.h"
#include "Support/DesktopStore/IndexedDBValueWriter.h"
#include "Support/DesktopStore/V8Literals.h"
#include "Support/DesktopStore/V8ValueWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

using namespace torvel;
using namespace torvel::testing::V8Literals;
using torvel::testing::DesktopStoreFixture;
namespace Values = torvel::testing::IndexedDBValueWriter;

namespace {

// Both the generated timestamps and the read's own idea of the present use this value, so the
// chats don't age between runs.
const TimePoint now = timePointFromSecondsSince1970(1'738'317'600);  // 2025-01-31T10:00:00Z

// Words of a chat, so the text compresses as chats do.
std::string sentence(std::mt19937& random, int words) {
    static const char* vocabulary[] = {"the", "parser", "fails", "on", "a", "nested", "quote", "and", "I", "fixed", "it",
                                       "by", "reading", "one", "more", "byte", "before", "the", "test", "now", "passes",
                                       "could", "you", "check", "whether", "cache", "store", "reader", "returns", "?"};
    std::string out;
    // The first word gets no leading space. The modulo keeps the index inside the vocabulary
    // whatever the generator returns.
    for (int k = 0; k < words; ++k) out += std::string(k ? " " : "") + vocabulary[random() % std::size(vocabulary)];
    return out;
}

// Messages are a minute apart and oldest first: index 0 is dated 100 minutes before `now`, index
// 19 is 81 minutes before. Messages from the human carry a null stop_reason.
V8Value chatMessage(std::mt19937& random, int index, bool assistant) {
    return obj({{"uuid", str("m-" + std::to_string(index))},
                {"sender", str(assistant ? "assistant" : "human")},
                {"index", integer(index)},
                {"text", str(sentence(random, 60))},
                {"stop_reason", assistant ? str("end_turn") : null()},
                {"created_at", str(ISO8601::format(now - std::chrono::minutes(100 - index)))},
                {"updated_at", str(ISO8601::format(now - std::chrono::minutes(100 - index)))}});
}

// A saved query cache of about `bytes` bytes: conversation tree queries of twenty messages each.
V8Value cacheOfSize(std::size_t bytes, int version) {
    // Seeding with the version makes a cache repeatable while giving different versions different
    // text.
    std::mt19937 random(static_cast<unsigned>(version));
    V8Value::Elements queries;
    std::size_t size = 0;
    for (int conversation = 0; size < bytes; ++conversation) {
        V8Value::Elements messages;
        for (int index = 0; index < 20; ++index) messages.push_back(chatMessage(random, index, index % 2 == 1));
        const std::string id = "c-" + std::to_string(conversation);
        // dataUpdatedAt is in milliseconds and falls by one for each conversation, so conversation
        // 5 is 5 ms older than conversation 0 and no two tie.
        queries.push_back(obj({{"queryKey", arr({str("chat_conversation"), str(id)})},
                               {"state", obj({{"data", obj({{"uuid", str(id)}, {"name", str(sentence(random, 5))},
                                                            {"chat_messages", arr(std::move(messages))}})},
                                              {"dataUpdatedAt", num(secondsSince1970(now) * 1000 - conversation)}})}}));
        // Estimates the total as the newest query's size times the number of queries, which avoids
        // serializing the whole list on each turn. With queries of 12,000 bytes, a 4,000,000 byte
        // cache would stop at 334 of them. The result is therefore near the requested size, not
        // equal to it.
        size = torvel::testing::V8ValueWriter::serialize(queries.back()).size() * queries.size();
    }
    return obj({{"buster", str("v" + std::to_string(version) + ":user")}, {"clientState", obj({{"queries", arr(std::move(queries))}})}});
}

// The id is written both on the record and inside its tree. Both write times lie 60,000 ms, one
// minute, before `now`.
V8Value storedTree(std::mt19937& random, const std::string& id) {
    V8Value::Elements messages;
    for (int index = 0; index < 20; ++index) messages.push_back(chatMessage(random, index, index % 2 == 1));
    return obj({{"conversationUuid", str(id)},
                {"product", str("chat")},
                {"writtenAt", num(secondsSince1970(now) * 1000 - 60'000)},
                {"fetchedAt", num(secondsSince1970(now) * 1000 - 60'000)},
                {"tree", obj({{"uuid", str(id)}, {"name", str(sentence(random, 4))}, {"chat_messages", arr(std::move(messages))}})}});
}

// The desktop app's store after a day: ten copies of a 4 MB cache (each superseding the one
// before), 200 conversation store trees, ten of them moved to blob files, and ten attachments.
class GeneratedStore {
public:
    GeneratedStore() {
        char pattern[] = "/tmp/torvel-claudechat-bench-XXXXXX";
        folder = ::mkdtemp(pattern) ? pattern : "";
        DesktopStoreFixture fixture(folder + "/IndexedDB");
        // One generator runs through all the trees and then the attachments, so the trees differ
        // from one another. Changing the order of these steps changes the generated bytes.
        std::mt19937 random(11);
        const std::uint64_t db = fixture.database(ClaudechatConversationStore::databaseName);
        const std::uint64_t trees = fixture.objectStore(db, "trees");
        // Created but left empty: nothing below puts a record in it.
        fixture.objectStore(db, "meta");
        for (int n = 0; n < 200; ++n) {
            const std::string id = "t-" + std::to_string(n);
            const Bytes value = torvel::testing::V8ValueWriter::stored(storedTree(random, id));
            // Picks n = 0, 20, 40 and so on to 180, which makes ten trees. For these the record
            // holds just a reference, and the full value goes to a file.
            if (n % 20 == 0) {
                fixture.putRecord(db, trees, id, Values::blobReference());
                fixture.writeBlob(DesktopStoreFixture::blobFolderName(db) + "/00/" + std::to_string(n), value, now);
            } else {
                fixture.putRecord(db, trees, id, value);
            }
        }
        for (int n = 0; n < 10; ++n) {
            // Random bytes barely compress, so the ten attachments add about 4 MB to the blob
            // folders. No record written here refers to them.
            Bytes attachment(400'000);
            for (std::uint8_t& byte : attachment) byte = static_cast<std::uint8_t>(random());
            fixture.writeBlob("9/00/attachment-" + std::to_string(n), attachment, now);
        }
        for (int version = 0; version < 10; ++version) {
            // Wrapped in Snappy after serializing, so what reaches the disk is smaller than the 4
            // MB asked for.
            const Bytes cache = Values::snappyWrapped(torvel::testing::V8ValueWriter::stored(cacheOfSize(4'000'000, version)));
            fixture.putCache(cache);
        }
        indexedDB = folder + "/IndexedDB";
    }
    // Also removes the reader's cache folder, which lies inside this one. The error_code overload
    // matters because an exception leaving a destructor would end the program.
    ~GeneratedStore() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The object owns this folder and deletes it when destroyed. A copy would delete it too, so
    // pass the store by reference, as generatedStore does.
    std::string folder;
    std::string indexedDB;
};

// Made once for the run and removed when the program ends.
const GeneratedStore& generatedStore() {
    static const GeneratedStore store;
    return store;
}

// One read of a 50 MB store as the desktop-chat cards ask for it. Target: at most 300 ms of CPU.
void readRecentReportOfA50MBStore(benchmark::State& state) {
    // The first call builds the store, which is slow, so it has to stay ahead of the timed loop.
    const GeneratedStore& store = generatedStore();
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(store.indexedDB)) {
        if (entry.is_regular_file()) bytes += entry.file_size();
    }
    // The cache path is beside IndexedDB and not within it, so the reader's own files stay out of
    // the size counted above. One reader serves all the passes.
    const SystemClaudechatStoreReader reader(store.indexedDB, store.folder + "/cache");
    for (auto _ : state) {
        const ClaudechatReadReport report = reader.readRecentReport(now, 1800, true);
        if (!report.cacheReading.decodedCache() || !report.conversations || report.conversations->empty()) {
            state.SkipWithError("the generated store did not read");
            break;
        }
        benchmark::DoNotOptimize(report);
    }
    state.counters["storeMB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(readRecentReportOfA50MBStore)->Unit(benchmark::kMillisecond)->Iterations(5);

// Decoding the stored copy of a 4 MB cache. Target: at least 100 MB/s.
void decodeOfA4MBCache(benchmark::State& state) {
    // Not Snappy-wrapped, unlike the caches in GeneratedStore, so the loop times decoding without
    // decompression.
    const Bytes stored = torvel::testing::V8ValueWriter::stored(cacheOfSize(4'000'000, 1));
    for (auto _ : state) {
        std::optional<V8Value> cache = IDBValueEnvelope::decode(stored, 0);
        if (!cache) {
            state.SkipWithError("the cache did not decode");
            break;
        }
        benchmark::DoNotOptimize(cache);
    }
    // Throughput is counted in encoded input bytes, not in the size of the decoded value.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stored.size()));
}
BENCHMARK(decodeOfA4MBCache)->Unit(benchmark::kMillisecond);

// Decompressing the 4 KiB blocks of a LevelDB table. Target: at least 400 MB/s of output.
void snappyDecompressionOf4KiBBlocks(benchmark::State& state) {
    std::mt19937 random(3);
    std::vector<Bytes> blocks;
    for (int n = 0; n < 256; ++n) {
        // The vocabulary averages a little over four letters a word, so 900 words with their
        // spaces come to about 4,650 characters, normally enough for the cut to leave a full
        // 4,096.
        const std::string text = sentence(random, 900).substr(0, 4096);
        blocks.push_back(Values::snappyCompress(bytesOf(text)));
    }
    std::size_t output = 0;
    for (auto _ : state) {
        for (const Bytes& block : blocks) {
            const std::optional<Bytes> inflated = Snappy::decompress(block);
            // Counts the bytes that came out, as the target is for output. A full pass over 256
            // blocks of 4,096 bytes adds 1,048,576; a block that fails adds nothing.
            output += inflated ? inflated->size() : 0;
            benchmark::DoNotOptimize(inflated);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(output));
}
BENCHMARK(snappyDecompressionOf4KiBBlocks);

} // namespace
