/*
 * Checks when a transcript scan may be answered from memory. The memo takes a path and a reader,
 * compares the file's stamp with the one it kept, and calls the reader only on a mismatch; the
 * tests count those calls to tell a hit from a miss. Conversation and entry point share one entry
 * per file, so a new stamp seen through either one discards both. The last test covers eviction,
 * which is bounded by entry count and by text bytes.
 */
#include "TorvelCore/Transcripts/TranscriptScanMemo.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>

using namespace torvel;

namespace {

using Conversation = TranscriptScanMemo::Conversation;

// A reader that counts its reads and answers what the test put in it.
struct CountingReader {
    Conversation answer;
    int reads = 0;
    // The returned function holds a pointer to this object, so the counter must outlive it and
    // must not be moved meanwhile.
    TranscriptScanMemo::ConversationReader reader() {
        return [this](const std::string&) {
            ++reads;
            return answer;
        };
    }
};

Conversation conversation(std::optional<std::string> model, std::vector<std::pair<bool, std::string>> messages) {
    Conversation result{std::move(model), {}};
    // Each message is constructed here from its role and text; its id is not given by the caller.
    for (auto& [isUser, text] : messages) result.second.emplace_back(isUser, std::move(text));
    return result;
}

void setModificationTime(const std::string& path, long seconds) {
    // The first entry is the access time, the second the modification time; both are set to whole
    // seconds.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace

TEST(TranscriptScanMemo, servesAnUnchangedFileWithoutReadingIt) {
    const torvel::testing::TemporaryFolder folder("torvel-scan-memo");
    const std::string path = folder.write("t.jsonl", "{}\n");
    TranscriptScanMemo memo;
    CountingReader reader{conversation("opus", {{true, "hi"}, {false, "hello"}})};

    const Conversation first = memo.recent(path, reader.reader());
    const Conversation second = memo.recent(path, reader.reader());
    EXPECT_EQ(reader.reads, 1);
    ASSERT_EQ(second.second.size(), 2u);
    EXPECT_EQ(second.first, "opus");
    EXPECT_TRUE(second.second[0].isUser);
    EXPECT_EQ(second.second[1].text, "hello");
    EXPECT_NE(second.second[0].id, first.second[0].id) << "a hit makes fresh messages";
    // The model counts along with the message texts: "opus" 4, "hi" 2, "hello" 5, so 11 bytes.
    EXPECT_EQ(memo.bytes(), 4u + 2u + 5u);

    // Each change of the stamp reads again, and drops the other half of the old entry.
    EXPECT_EQ(memo.entrypoint(path, [](const std::string&) { return std::optional<std::string>("cli"); }), "cli");
    // This counter stays at 0 while the value kept by the call above is served; that call used a
    // reader of its own which is not counted.
    int entrypointReads = 0;
    const auto entrypointReader = [&](const std::string&) {
        ++entrypointReads;
        return std::optional<std::string>("cli");
    };
    EXPECT_EQ(memo.entrypoint(path, entrypointReader), "cli");
    EXPECT_EQ(entrypointReads, 0) << "the entry point joined the kept conversation";
    EXPECT_EQ(memo.recent(path, reader.reader()).first, "opus");
    EXPECT_EQ(reader.reads, 1);

    // The temporary stream is closed at the end of this statement, so the new size is on disk
    // before the next lookup.
    std::ofstream(path, std::ios::app) << "{}\n";
    memo.recent(path, reader.reader());
    EXPECT_EQ(reader.reads, 2) << "appended";
    // The conversation read just before has already renewed the entry under the new stamp, yet the
    // entry point must be read again: it belonged to the old contents.
    memo.entrypoint(path, entrypointReader);
    EXPECT_EQ(entrypointReads, 1) << "the new stamp dropped the old entry point";

    // Only the time changes here; the size stays the same, so size alone could not reveal it.
    setModificationTime(path, 1'000'000);
    memo.recent(path, reader.reader());
    EXPECT_EQ(reader.reads, 3) << "touched";

    std::filesystem::remove(path);
    // The new file has the same six bytes as the old one after its append, so the reread has to
    // come from another part of the stamp.
    folder.write("t.jsonl", "{}\n{}\n");
    memo.recent(path, reader.reader());
    EXPECT_EQ(reader.reads, 4) << "replaced";
}

TEST(TranscriptScanMemo, keepsNoEmptyReadAndNoFileItCannotStat) {
    const torvel::testing::TemporaryFolder folder("torvel-scan-memo");
    const std::string path = folder.write("t.jsonl", "{}\n");
    TranscriptScanMemo memo;
    // With neither a model nor a message there is nothing worth keeping, so both calls read. The
    // same goes for an entry point that is not found.
    CountingReader empty{conversation(std::nullopt, {})};
    memo.recent(path, empty.reader());
    memo.recent(path, empty.reader());
    EXPECT_EQ(empty.reads, 2);
    int absentReads = 0;
    const auto absent = [&](const std::string&) {
        ++absentReads;
        return std::optional<std::string>();
    };
    memo.entrypoint(path, absent);
    memo.entrypoint(path, absent);
    EXPECT_EQ(absentReads, 2);

    // This answer would be worth keeping, but without a file there is no stamp to check it against
    // later.
    CountingReader missing{conversation("m", {{true, "x"}})};
    memo.recent(folder.file("missing.jsonl"), missing.reader());
    memo.recent(folder.file("missing.jsonl"), missing.reader());
    EXPECT_EQ(missing.reads, 2);
    EXPECT_EQ(memo.count(), 0u);

    // A model without messages is enough to be kept, and the second call gets it without a read.
    CountingReader modelOnly{conversation("sonnet", {})};
    memo.recent(path, modelOnly.reader());
    const Conversation served = memo.recent(path, modelOnly.reader());
    EXPECT_EQ(modelOnly.reads, 1);
    EXPECT_EQ(served.first, "sonnet");
    EXPECT_TRUE(served.second.empty());
}

TEST(TranscriptScanMemo, evictsTheLeastRecentlyUsedByCountAndByBytes) {
    const torvel::testing::TemporaryFolder folder("torvel-scan-memo");
    TranscriptScanMemo memo;
    CountingReader reader{conversation("m", {{true, "x"}})};
    std::vector<std::string> paths;
    // One file more than the 32 entries the memo holds.
    for (int index = 0; index < 33; ++index) paths.push_back(folder.write("t" + std::to_string(index), "{}"));
    for (int index = 0; index < 32; ++index) memo.recent(paths[index], reader.reader());
    memo.recent(paths[0], reader.reader());   // a hit makes the first the newest
    // The 33rd entry pushes one out. Because of the hit above that is index 1, not index 0, which
    // the two lookups below tell apart by the read counter.
    memo.recent(paths[32], reader.reader());
    EXPECT_EQ(memo.count(), 32u);
    EXPECT_EQ(reader.reads, 33);
    memo.recent(paths[0], reader.reader());
    EXPECT_EQ(reader.reads, 33) << "the hit one stayed";
    memo.recent(paths[1], reader.reader());
    EXPECT_EQ(reader.reads, 34) << "the least recently used went";

    // One byte over the whole budget. Storing it drops all other entries and then the huge one
    // itself, so count and bytes end at zero.
    CountingReader huge{conversation(std::nullopt, {{false, std::string(TranscriptScanMemo::byteBudget + 1, 'a')}})};
    const Conversation answer = memo.recent(folder.write("huge", "{}"), huge.reader());
    EXPECT_EQ(answer.second.front().text.size(), TranscriptScanMemo::byteBudget + 1) << "the caller still gets it";
    EXPECT_EQ(memo.count(), 0u);
    EXPECT_EQ(memo.bytes(), 0u);
}
