/*
 * Drives a live JSONLTailer against real files in a temporary folder and checks the deltas it
 * reports. A test attaches a session to a path, changes the file, and waits for deltas that the
 * harness gathers behind a lock. Most of the tests let inotify raise the events; those that must
 * decide when the tailer looks at the file use a fake watcher and fire events by hand. Before a
 * test asserts that nothing more arrived, it settles the queue, because a delta still on its way
 * would go unseen.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"
#include "TorvelCore/Support/FileWatch/FakeFileWatcher.h"
#include "TorvelCore/Support/FileWatch/InotifyFileWatcher.h"
#include "TorvelCore/Transcripts/ConversationTailDelta.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace torvel;
using torvel::testing::TemporaryFolder;
using torvel::testing::waitFor;

namespace {

// The text goes in unescaped, so it must hold no quotes or backslashes. The newline is left to the
// caller, which lets a test write a line in pieces.
std::string reply(const std::string& text) {
    return R"({"type":"assistant","message":{"content":[{"type":"text","text":")" + text + R"("}]}})";
}

void append(const std::string& path, std::string_view bytes) {
    // The temporary stream closes at the end of the statement, so the bytes have reached the file
    // when this returns. Append mode keeps the same file in place, and a descriptor already open
    // on it sees the growth.
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// Owns the queue and the tailer of one test and records the deltas in the order they arrive. The
// defaults give real inotify events and no epoch reader.
class TailerHarness {
public:
    explicit TailerHarness(std::shared_ptr<FileWatcher> watcher = InotifyFileWatcher::shared(),
                           JSONLTailer::EpochReader epochOf = nullptr)
        : queue(std::make_shared<SerialQueue>("jsonl-tailer-test")) {
        tailer = JSONLTailer::make(
            queue, std::move(watcher),
            [this](const ConversationTailDelta& delta) {
                // Deltas can arrive while the test thread is reading, so both sides take the lock.
                std::lock_guard guard(lock);
                received.push_back(delta);
            },
            std::move(epochOf));
    }

    // Returns a copy, so a test can index into it while more deltas come in. Two calls may
    // therefore differ in length.
    std::vector<ConversationTailDelta> deltas() {
        std::lock_guard guard(lock);
        return received;
    }
    // Passes as soon as at least this many deltas are there. A test that needs an exact number
    // settles afterwards and compares the size.
    bool waitForDeltas(std::size_t count, double seconds = 3) {
        return waitFor([&] { return deltas().size() >= count; }, seconds);
    }
    // Lets every queued handling run.
    void settle() {
        // The first sync waits for work queued so far, the pause gives file events time to arrive,
        // and the second sync waits for the work they queued. Without the pause, an event not yet
        // delivered would slip past both.
        queue->sync([] {});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        queue->sync([] {});
    }
    int watchCount() { return tailer->activeSessionCount(); }
    // Once a watch has gone for a delete or rename, returns after its re-attach has run: work
    // delayed as long and queued later runs after it.
    void waitPastReattach() {
        std::promise<void> passed;
        queue->asyncAfter(JSONLTailer::replacementReattachDelay, [&passed] { passed.set_value(); });
        passed.get_future().wait();
    }

    std::shared_ptr<SerialQueue> queue;
    std::shared_ptr<JSONLTailer> tailer;

private:
    std::mutex lock;
    std::vector<ConversationTailDelta> received;
};

} // namespace

TEST(JSONLTailerEngine, followsAppendsLineByLineAndKeepsHalfLines) {
    TemporaryFolder folder{"torvel-tailer"};
    const std::string path = folder.write("t.jsonl", std::string(10'000, 'x') + "\n");
    TailerHarness harness;
    harness.tailer->attach("s", path, false);
    EXPECT_EQ(harness.watchCount(), 1);

    // The first 20 bytes of this line are {"type":"assistant", and so the first append ends in the
    // middle of a record.
    const std::string second = reply("Second");
    // One write brings a prompt, an empty line, a reply and the half line. The two complete
    // records come out as a single delta, and the empty line adds nothing.
    append(path, R"({"type":"user","message":{"content":"First"}})" "\n\n" + reply("Done.") + "\n" +
                     second.substr(0, 20));
    ASSERT_TRUE(harness.waitForDeltas(1));
    harness.settle();
    auto deltas = harness.deltas();
    ASSERT_EQ(deltas.size(), 1u);
    EXPECT_EQ(deltas[0].sessionId, "s");
    EXPECT_EQ(deltas[0].lastUserPrompt, "First");
    EXPECT_EQ(deltas[0].lastAssistantMessage, "Done.");

    append(path, second.substr(20));
    harness.settle();
    EXPECT_EQ(harness.deltas().size(), 1u) << "half a line changes nothing until its newline";
    // The newline alone completes the record. The delta then holds only what this line brought:
    // the earlier prompt is not repeated.
    append(path, "\n");
    ASSERT_TRUE(harness.waitForDeltas(2));
    EXPECT_EQ(harness.deltas()[1].lastAssistantMessage, "Second");
    EXPECT_FALSE(harness.deltas()[1].lastUserPrompt);
}

TEST(JSONLTailerEngine, truncationReadsTheFileAgainFromItsStart) {
    TemporaryFolder folder{"torvel-tailer"};
    const std::string path = folder.write("t.jsonl", reply("Old one") + "\n" + reply("Old two") + "\n");
    TailerHarness harness;
    harness.tailer->attach("s", path, false);
    harness.settle();
    // The new content is one line against two longer ones before. The file is therefore shorter
    // than the read position whether the tailer looks at it while empty or only after the append.
    std::filesystem::resize_file(path, 0);
    append(path, reply("Fresh") + "\n");
    ASSERT_TRUE(harness.waitForDeltas(1));
    harness.settle();
    EXPECT_EQ(harness.deltas().back().lastAssistantMessage, "Fresh");
}

TEST(JSONLTailerEngine, originWindowsCarryFilePositionsAndATruncationStartsANewEpoch) {
    TemporaryFolder folder{"torvel-tailer"};
    const std::string first = reply("One") + "\n";
    const std::string path = folder.write("t.jsonl", first);
    // The epoch is read at the attach and again at each truncation the tailer notices.
    std::atomic<int> epochReads = 0;
    TailerHarness harness(InotifyFileWatcher::shared(), [&epochReads](const std::string&) {
        ++epochReads;
        return std::string("E");
    });
    // The last argument turns origin tracking on; without it the deltas would carry no window to
    // check.
    harness.tailer->attach("s", path, false, std::nullopt, true);
    harness.settle();

    const std::string prompt =
        R"({"type":"user","uuid":"U","parentUuid":"P","message":{"content":"Go"}})" "\n";
    append(path, prompt);
    ASSERT_TRUE(harness.waitForDeltas(1));
    auto window = harness.deltas()[0].originWindow;
    ASSERT_TRUE(window);
    EXPECT_EQ(window->epoch, "E");
    // Positions count from the start of the file, although reading began after the first line.
    // That line takes 74 bytes with its newline and the prompt 71, so the window ends at 145.
    EXPECT_EQ(window->end, first.size() + prompt.size());
    ASSERT_EQ(window->records.size(), 2u);
    EXPECT_EQ(window->records[0].kind, DoneActivityKind::humanPrompt);
    EXPECT_EQ(window->records[0].work, "human:U");
    EXPECT_EQ(window->records[0].revision, first.size() + prompt.size());
    EXPECT_EQ(window->records[1].kind, DoneActivityKind::refresh);

    // A summary yields no record, yet its window still arrives.
    append(path, R"({"type":"summary","summary":"x"})" "\n");
    ASSERT_TRUE(harness.waitForDeltas(2)) << "with origins tracked every completed line reports a window";
    EXPECT_TRUE(harness.deltas()[1].originWindow->records.empty());

    std::string epochs[2];
    for (std::string& epoch : epochs) {
        // Counted afresh in each round, since the wait below needs one delta more than there were
        // before this truncation.
        const std::size_t before = harness.deltas().size();
        const int readsBefore = epochReads;
        // A truncation is noticed as a file shorter than the read position, so the same line
        // written again is read only if the empty file was seen first.
        std::filesystem::resize_file(path, 0);
        ASSERT_TRUE(waitFor([&] { return epochReads > readsBefore; }, 10));
        append(path, reply("Again") + "\n");
        ASSERT_TRUE(harness.waitForDeltas(before + 1));
        harness.settle();
        epoch = harness.deltas().back().originWindow->epoch;
        EXPECT_TRUE(epoch.starts_with("E:truncated:")) << epoch;
        // The prefix has 12 characters, so the whole epoch has 48.
        EXPECT_EQ(epoch.size(), std::string("E:truncated:").size() + 36);
    }
    // Both rounds write the same line at the same positions, and the reader answers "E" each time.
    // Only the part added at the truncation tells the two windows apart.
    EXPECT_NE(epochs[0], epochs[1]);
}

TEST(JSONLTailerEngine, deletedRenamedOrReplacedFilesAreFollowedAgainFromTheirFirstByte) {
    // Failure messages print the change as a number: 0 is remove, 1 is rename and 2 is replace.
    enum class Change { remove, rename, replace };
    for (const Change change : {Change::remove, Change::rename, Change::replace}) {
        TemporaryFolder folder{"torvel-tailer"};
        const std::string path = folder.write("t.jsonl", reply("Stale") + "\n");
        // Each attach that finds a file reads its epoch.
        std::atomic<int> attaches = 0;
        TailerHarness harness(InotifyFileWatcher::shared(), [&attaches](const std::string&) {
            ++attaches;
            // An empty epoch will do, as the reader serves only as a counter here.
            return std::optional<std::string>();
        });
        harness.tailer->attach("s", path, false);
        harness.settle();
        switch (change) {
        case Change::remove: std::filesystem::remove(path); break;
        case Change::rename: std::filesystem::rename(path, folder.file("moved.jsonl")); break;
        // Renaming over the path swaps the file in one step, so the path is never without a file
        // and the re-attach finds one. The new file is empty, which makes the line appended below
        // its first.
        case Change::replace: std::filesystem::rename(folder.write("new.jsonl", ""), path); break;
        }
        if (change == Change::replace) {
            // The old file's watch goes and the re-attach follows the new one from its first byte.
            ASSERT_TRUE(waitFor([&] { return attaches == 2; }, 10));
        } else {
            // The delete or rename reaches the old watch, which goes at once; its re-attach comes
            // a moment later and must find no file at the path.
            ASSERT_TRUE(waitFor([&] { return harness.watchCount() == 0; }, 10)) << static_cast<int>(change);
            harness.waitPastReattach();
            // The file is created only now: a moment earlier the delayed re-attach could have
            // found it and set up a watch.
            folder.write("t.jsonl", "");
            // No file stood at the path at the re-attach: the session stays without a watch.
            EXPECT_EQ(harness.watchCount(), 0);
            harness.tailer->attach("s", path, false);
            harness.settle();
        }
        append(path, reply("New") + "\n");
        ASSERT_TRUE(harness.waitForDeltas(1)) << static_cast<int>(change);
        harness.settle();
        EXPECT_EQ(harness.deltas().back().lastAssistantMessage, "New") << static_cast<int>(change);
    }
}

// An agent that rewrites its log (taking a turn back) renames the new log over the old and may not
// write it again for a long while: what it holds is read as soon as the re-attach follows it.
TEST(JSONLTailerEngine, aLogRewrittenUnderItsPathIsReadWithoutWaitingForAWrite) {
    TemporaryFolder folder{"torvel-tailer"};
    const std::string path = folder.write("t.jsonl", reply("Old") + "\n");
    TailerHarness harness;
    harness.tailer->attach("s", path, false);
    harness.settle();
    // The new log repeats the old line and adds one. Nothing is appended afterwards, so a delta
    // can come only from reading the file at the re-attach, and the later of its two replies is
    // the one reported.
    std::filesystem::rename(folder.write("rewritten.jsonl", reply("Old") + "\n" + reply("Rewritten") + "\n"), path);
    ASSERT_TRUE(harness.waitForDeltas(1));
    EXPECT_EQ(harness.deltas().back().lastAssistantMessage, "Rewritten");
    EXPECT_EQ(harness.watchCount(), 1);
}

TEST(JSONLTailerEngine, aReplacementNoticedAtAWriteReattachesAtOnceAndReadsTheNewFile) {
    TemporaryFolder folder{"torvel-tailer"};
    const std::string path = folder.write("t.jsonl", "");
    FakeFileWatcher* fake = nullptr;
    auto watcher = std::make_shared<FakeFileWatcher>();
    fake = watcher.get();
    // The fake reports only what the test fires. The rename below therefore goes unnoticed until
    // the write event, which is the path under test.
    TailerHarness harness(watcher);
    harness.tailer->attach("s", path, false);
    harness.settle();
    const std::vector<int> before = fake->watchedDescriptors();
    ASSERT_EQ(before.size(), 1u);

    // What the new file holds is read at once: it may never be written again.
    std::filesystem::rename(folder.write("new.jsonl", reply("From the new file") + "\n"), path);
    // The event names the descriptor of the old file, while the path already leads to the new one.
    fake->fire(before[0], {.write = true});
    ASSERT_TRUE(harness.waitForDeltas(1));
    EXPECT_EQ(harness.deltas()[0].lastAssistantMessage, "From the new file");
    // Asked again because the re-attach may have opened the new file under another number. A size
    // of one also shows that the old watch is gone.
    const std::vector<int> after = fake->watchedDescriptors();
    ASSERT_EQ(after.size(), 1u);
    append(path, reply("Later") + "\n");
    fake->fire(after[0], {.write = true});
    ASSERT_TRUE(harness.waitForDeltas(2));
    EXPECT_EQ(harness.deltas()[1].lastAssistantMessage, "Later") << "read once, then followed";
}

TEST(JSONLTailerEngine, aFailedReadKeepsTheOffset) {
    TemporaryFolder folder{"torvel-tailer"};
    const std::string path = folder.write("t.jsonl", "");
    auto watcher = std::make_shared<FakeFileWatcher>();
    TailerHarness harness(watcher);
    harness.tailer->attach("s", path, false);
    harness.settle();
    const int fd = watcher->watchedDescriptors().at(0);
    append(path, reply("Kept") + "\n");

    // A descriptor that cannot be read stands in for a read error: swap in a write-only one.
    const int saved = ::dup(fd);
    // Opened on the same path, so fd still leads to the same file with the same size and only
    // reading from it fails. The tailer holds just the number and cannot tell that it was swapped.
    const int writeOnly = ::open(path.c_str(), O_WRONLY);
    ::dup2(writeOnly, fd);
    watcher->fire(fd, {.write = true});
    harness.settle();
    EXPECT_TRUE(harness.deltas().empty());

    ::dup2(saved, fd);
    ::close(saved);
    ::close(writeOnly);
    // Nothing was written since the failed read. The line can turn up now only if that read left
    // the offset where it was.
    watcher->fire(fd, {.write = true});
    ASSERT_TRUE(harness.waitForDeltas(1));
    EXPECT_EQ(harness.deltas()[0].lastAssistantMessage, "Kept");
}

TEST(JSONLTailerEngine, twoCardsOnOneFileDetachIndependently) {
    TemporaryFolder folder{"torvel-tailer"};
    const std::string path = folder.write("t.jsonl", "");
    TailerHarness harness;
    harness.tailer->attach("a", path, false);
    harness.tailer->attach("b", path, false);
    // Watches count by session, not by file: two sessions on one path make two.
    EXPECT_EQ(harness.watchCount(), 2);
    harness.tailer->detach("a");
    EXPECT_EQ(harness.watchCount(), 1);
    append(path, reply("Still watched") + "\n");
    ASSERT_TRUE(harness.waitForDeltas(1));
    harness.settle();
    // One line in the file gives one delta, for the session still attached. A second would mean
    // that the detached one kept reading.
    ASSERT_EQ(harness.deltas().size(), 1u);
    EXPECT_EQ(harness.deltas()[0].sessionId, "b");

    harness.tailer->attach("b", folder.write("other.jsonl", ""), false);
    EXPECT_EQ(harness.watchCount(), 1) << "attaching twice keeps one watch, on the second path";
    // Detaching an unknown session must pass without effect.
    harness.tailer->detach("nobody");
    harness.tailer->detachAll();
    EXPECT_EQ(harness.watchCount(), 0);
}

TEST(JSONLTailerEngine, onlyRegularFilesAreWatched) {
    TemporaryFolder folder{"torvel-tailer"};
    const std::string fifo = folder.file("fifo");
    // Mode 0600 lets the owner open the fifo, so it is its type and not its permissions that keeps
    // it from being watched.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TailerHarness harness;
    // Opening a fifo for reading can block until a writer comes, and /dev/zero has no end, so a
    // tailer that treated either as a file could hang. A directory and a missing path complete the
    // list.
    for (const std::string& path : {std::string("/dev/zero"), fifo, folder.path(), folder.file("missing")}) {
        harness.tailer->attach("s", path, false);
        EXPECT_EQ(harness.watchCount(), 0) << path;
    }
}

TEST(JSONLTailerEngine, anOverlongLineIsDroppedUpToItsNewline) {
    TemporaryFolder folder{"torvel-tailer"};
    const std::string path = folder.write("t.jsonl", "");
    auto watcher = std::make_shared<FakeFileWatcher>();
    TailerHarness harness(watcher);
    harness.tailer->attach("s", path, false);
    harness.settle();
    const int fd = watcher->watchedDescriptors().at(0);
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        const std::string block(1 << 20, 'x');
        // The test is made before each block, so the total always ends above the limit: with a
        // limit of four blocks, the loop would write five. No newline falls between them, which
        // makes it one line.
        for (std::size_t written = 0; written <= JSONLTailer::pendingFragmentLimit; written += block.size()) out << block;
        out << "\n" << reply("After the long line") << "\n";
    }
    // Fired once the stream has closed, so one event covers the long line and the reply after it.
    // The wait is longer than usual because of the amount to read.
    watcher->fire(fd, {.write = true});
    ASSERT_TRUE(harness.waitForDeltas(1, 30));
    harness.settle();
    ASSERT_EQ(harness.deltas().size(), 1u);
    EXPECT_EQ(harness.deltas()[0].lastAssistantMessage, "After the long line");
}

TEST(JSONLTailerEngine, codexRolloutsSeedTheTurnAndReportStandingDesktopAsks) {
    const std::string meta = R"({"type":"session_meta","payload":{"originator":"Codex Desktop"}})";
    const std::string otherMeta = R"({"type":"session_meta","payload":{"originator":"codex_cli"}})";
    const std::string context =
        R"({"type":"turn_context","payload":{"turn_id":"T","approvals_reviewer":"user","approval_policy":"on-request"}})";
    // The arguments are JSON encoded inside a JSON string. Decoded, they ask for the network
    // permission, and the call id "P" becomes the id of the standing ask.
    const std::string ask =
        R"({"type":"response_item","payload":{"type":"function_call","name":"request_permissions","call_id":"P","arguments":"{\"permissions\":{\"network\":{}}}"}})";
    struct Case {
        const char* name;
        std::string firstLine;
        // The age of the file at the attach, set through its modification time. 31 * 60 gives 1860
        // seconds, just over the 1800 used further down to pick out the old case.
        double ageSeconds;
        bool reportsStanding;
    };
    const Case cases[] = {
        {"desktop, recent", meta, 600, true},
        {"desktop, old", meta, 31 * 60, false},
        {"not the desktop app", otherMeta, 600, false},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder{"torvel-tailer"};
        const std::string path = folder.write("rollout.jsonl", c.firstLine + "\n" + context + "\n" + ask + "\n");
        const auto modified = std::filesystem::file_time_type::clock::now() -
                              std::chrono::duration_cast<std::filesystem::file_time_type::duration>(
                                  std::chrono::duration<double>(c.ageSeconds));
        // Has to follow the write, which sets the time to now, and precede the attach, which
        // judges by it.
        std::filesystem::last_write_time(path, modified);
        TailerHarness harness;
        // With true the file is read as a rollout: what it already holds seeds the turn and can be
        // reported, unlike the old lines of the other tests.
        harness.tailer->attach("s", path, true);
        harness.settle();
        const auto deltas = harness.deltas();
        if (c.reportsStanding) {
            ASSERT_EQ(deltas.size(), 1u) << c.name;
            EXPECT_EQ(deltas[0].codexPermissionAsk, CodexPermissionAskSignal::standing("P", {CodexPermissionKind::network}));
        } else {
            EXPECT_TRUE(deltas.empty()) << c.name;
        }
        // The seeded turn carries on: a turn end of it is read against the seeded state.
        append(path, R"({"type":"event_msg","payload":{"type":"task_complete","turn_id":"T"}})" "\n");
        // The recent case already has one delta and waits for a second; the other two wait for
        // their first.
        ASSERT_TRUE(harness.waitForDeltas(deltas.size() + 1)) << c.name;
        const auto last = harness.deltas().back();
        EXPECT_EQ(last.turnStatus, ConversationTurnStatus::idle);
        // The old ask was not reported at the attach but was remembered, so the end of its turn
        // still clears it. For the recent case only the turn status is checked here.
        if (c.firstLine == meta && c.ageSeconds > 1800) {
            EXPECT_EQ(last.codexPermissionAsk, CodexPermissionAskSignal::cleared())
                << "the standing ask stayed in the carry";
        } else if (c.firstLine == otherMeta) {
            EXPECT_FALSE(last.codexPermissionAsk) << "no asks for rollouts of other programs";
        }
    }
}
