/*
 * Drives the control-socket worker over Unix sockets in temporary folders, with a fake server or a
 * peer of another user at the far end, and tests the byte writer and the descriptor lifetime on
 * their own through scripted callbacks. In the worker tests a Watched ties the asynchronous worker
 * to the test thread: the callbacks store what they saw under one lock, and the test polls that
 * state until it appears or the wait gives up. Servers are set up before the worker connects,
 * because a missing socket counts as a refusal.
 */
#include "TorvelCore/CodexRPC/CodexControlSocketWorker.h"

#include "TorvelCore/CodexRPC/CodexControlByteWriter.h"
#include "TorvelCore/CodexRPC/CodexControlDescriptorLifetime.h"
#include "TorvelCore/CodexRPC/CodexDaemonSocket.h"
#include "TorvelCoreTests/CodexRPC/FakeWebSocketServer.h"
#include "TorvelCoreTests/CodexRPC/ForeignPeer.h"

#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace torvel {
using testing::FakeWebSocketServer;
using testing::TemporaryFolder;

namespace {

// A worker whose callbacks are recorded from its own queue.
struct Watched {
    std::shared_ptr<CodexControlSocketWorker> worker;
    std::mutex lock;
    std::optional<bool> connected;
    int closes = 0;
    Bytes received;

    // The callbacks capture this, so a Watched must stay where it was built and outlive the work
    // queued on its worker; the destructor settles for that reason.
    explicit Watched(const std::string& path, std::optional<std::string> sharedDirectory = std::nullopt)
        : worker(CodexControlSocketWorker::make(path, std::move(sharedDirectory))) {
        worker->onBytes = [this](Bytes bytes) {
            const std::lock_guard guard(lock);
            received.insert(received.end(), bytes.begin(), bytes.end());
        };
        worker->onClose = [this] {
            const std::lock_guard guard(lock);
            ++closes;
        };
    }
    // Drops the worker, waiting for the work it queued.
    ~Watched() { settle(); }

    // Turns the asynchronous connect into a blocking one, returning nothing if no outcome came in
    // time. The outcome stays stored, so a second call must be preceded by connected.reset(), or
    // the wait would end at once on the old answer.
    std::optional<bool> connect() {
        worker->connect([this](bool ok) {
            const std::lock_guard guard(lock);
            connected = ok;
        });
        testing::waitFor([&] { return outcome().has_value(); }, 20);
        return outcome();
    }

    // Takes the lock itself, so it must not be called with the lock held: std::mutex is not
    // recursive.
    std::optional<bool> outcome() {
        const std::lock_guard guard(lock);
        return connected;
    }
    int closeCount() {
        const std::lock_guard guard(lock);
        return closes;
    }
    // Compares the whole stream received so far, so the bytes may arrive in several pieces, but
    // one byte too many makes it false for good.
    bool hasReceived(const Bytes& bytes) {
        const std::lock_guard guard(lock);
        return received == bytes;
    }
    // Waits for the worker's queue to run what is already on it.
    void settle() {
        // An empty write serves as a marker: its completion shows that the work queued before it
        // has run. The flag is atomic because the completion may set it on another thread than the
        // one polling.
        std::atomic<bool> done = false;
        worker->write({}, [&](CodexCLIWriteOutcome) { done = true; });
        testing::waitFor([&] { return done.load(); }, 20);
    }
};

std::string controlPath(const TemporaryFolder& folder) {
    // Does not mind a folder that already exists, so a test may call this again for the same path.
    std::filesystem::create_directories(folder.file("app-server-control"));
    return folder.file("app-server-control/app-server-control.sock");
}

} // namespace

TEST(CodexControlSocketWorker, refusesSocketFilesThatAreNotPlainlyThisUsers) {
    struct Case {
        const char* name;
        mode_t mode;
    };
    // Each mode is wrong in one way: 0660 lets the group in, 0700 adds an execute bit, and 01600
    // has the right permission bits but one special bit more. All are refused.
    for (const Case& c : std::vector<Case>{{"0660", 0660}, {"0700", 0700}, {"0600 and sticky", 01600}}) {
        TemporaryFolder folder("torvel-control");
        FakeWebSocketServer server(controlPath(folder), c.mode);
        Watched watched(controlPath(folder));
        EXPECT_EQ(watched.connect(), false) << c.name;
        // A refused connect also reports a close, exactly once. The count is read straight after
        // the outcome, so onClose must not come later than the connect callback.
        EXPECT_EQ(watched.closeCount(), 1) << c.name;
    }

    TemporaryFolder folder("torvel-control");
    const std::string path = controlPath(folder);
    {
        // The temporary stream is closed at the end of the statement, which leaves a file on disk.
        // With mode 0600 set next, its type is the one thing wrong with it.
        std::ofstream(path) << "a regular file";
        ::chmod(path.c_str(), 0600);
        Watched regular(path);
        EXPECT_EQ(regular.connect(), false);
        // Clears the path, so that the next block finds nothing there.
        std::filesystem::remove(path);
    }
    {
        Watched missing(path);
        EXPECT_EQ(missing.connect(), false);
    }
    {
        // A link to a good socket that is no daemon rendezvous of this home.
        FakeWebSocketServer server(folder.file("real.sock"));
        std::filesystem::create_symlink(folder.file("real.sock"), path);
        Watched linked(path);
        EXPECT_EQ(linked.connect(), false);
        std::filesystem::remove(path);
    }
    // Giving a file to another user takes root, so this check runs for root alone.
    if (::getuid() == 0) {
        FakeWebSocketServer server(path);
        ASSERT_EQ(::chown(path.c_str(), testing::ForeignPeer::nobody, testing::ForeignPeer::nobody), 0);
        Watched foreign(path);
        EXPECT_EQ(foreign.connect(), false);
    }

    // And a good one connects, and reads what the peer sends.
    FakeWebSocketServer server(path);
    // A connect on a listening Unix socket completes once it is queued, so connect() can report
    // true before the server accepts.
    Watched good(path);
    EXPECT_EQ(good.connect(), true);
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(server.send("hello"));
    EXPECT_TRUE(testing::waitFor([&] { return good.hasReceived(bytesOf("hello")); }, 20));
}

TEST(CodexControlSocketWorker, followsOnlyARendezvousLinkThatVerifiesForItsHome) {
    // Short names: the daemon's socket path, 64 digits long in its last part, must stay under 104 bytes.
    TemporaryFolder folder("tcs");
    const std::string shared = folder.file("d");
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 0700);
    const std::string rendezvous = controlPath(folder);
    // The socket's name is derived from the rendezvous path, so the rendezvous must be settled
    // first; the link then has to point at exactly this path.
    const auto socket = CodexDaemonSocket::expectedPhysicalPath(rendezvous, shared);
    ASSERT_TRUE(socket);
    FakeWebSocketServer server(*socket);
    std::filesystem::create_symlink(*socket, rendezvous);

    Watched verified(rendezvous, shared);
    EXPECT_EQ(verified.connect(), true);
    EXPECT_TRUE(server.accept());

    // The same link checked against another daemon folder does not verify.
    const std::string other = folder.file("e");
    // This folder is as private as the first, so only its place differs: the link leads into "d",
    // while a socket under "e" is expected.
    std::filesystem::create_directory(other);
    ::chmod(other.c_str(), 0700);
    Watched unverified(rendezvous, other);
    EXPECT_EQ(unverified.connect(), false);
}

TEST(CodexControlSocketWorker, refusesAPeerThatIsAnotherUser) {
    if (::getuid() != 0) GTEST_SKIP() << "only root can run a peer as another user";
    TemporaryFolder folder("torvel-control");
    testing::ForeignPeer peer(controlPath(folder));
    ASSERT_TRUE(peer.isListening());
    Watched watched(controlPath(folder));
    EXPECT_EQ(watched.connect(), false);
    // The worker does connect, since a peer's user can be asked for only on a connected socket,
    // but it must hang up before sending a byte.
    EXPECT_TRUE(peer.sawSilentClient()) << "the peer read something, or never saw the client";
}

TEST(CodexControlSocketWorker, finishesOnceWhateverEndsIt) {
    TemporaryFolder folder("torvel-control");
    const std::string path = controlPath(folder);
    FakeWebSocketServer server(path);
    {
        // The peer closes right after connecting.
        Watched watched(path);
        EXPECT_EQ(watched.connect(), true);
        ASSERT_TRUE(server.accept());
        server.closeConnection();
        EXPECT_TRUE(testing::waitFor([&] { return watched.closeCount() == 1; }, 20));
        watched.worker->close();
        // Lets a second onClose that might still be queued run before the count is read; without
        // this the check could pass too early.
        watched.settle();
        EXPECT_EQ(watched.closeCount(), 1);
    }
    {
        // A failed write, then two closes.
        Watched watched(path);
        EXPECT_EQ(watched.connect(), true);
        ASSERT_TRUE(server.accept());
        // With the peer no longer reading, the one-byte write fails before a byte is accepted,
        // hence failedBeforeWrite and not deliveryUncertain.
        server.stopReading();
        std::optional<CodexCLIWriteOutcome> outcome;
        std::mutex lock;
        watched.worker->write(bytesOf("x"), [&](CodexCLIWriteOutcome o) {
            const std::lock_guard guard(lock);
            outcome = o;
        });
        watched.worker->close();
        watched.worker->close();
        // The marker is queued behind the write and both closes, so once it completes the outcome
        // can be read without the lock.
        watched.settle();
        EXPECT_EQ(outcome, CodexCLIWriteOutcome::failedBeforeWrite);
        EXPECT_EQ(watched.closeCount(), 1);
        // A finished worker never connects again.
        watched.connected.reset();
        EXPECT_EQ(watched.connect(), false);
    }
}

TEST(CodexControlByteWriter, foldsRepeatedSendsIntoOneOutcome) {
    using Step = CodexControlWriteStep;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        CodexCLIWriteOutcome outcome;
        std::size_t calls;
    };
    // The message has 10 bytes. Sends of three leave 7, 4, 1 and 0, which takes four calls. A
    // failure after some bytes went out is deliveryUncertain, since the peer may hold part of the
    // message; with none counted it is failedBeforeWrite. An impossible count is a failure too: 7
    // when 6 are left is uncertain, 11 of 10 at once is not.
    const std::vector<Case> cases = {
        {"three bytes at a time", {Step::sent(3), Step::sent(3), Step::sent(3), Step::sent(1)}, CodexCLIWriteOutcome::written, 4},
        {"try again twice", {Step::sendAgain(), Step::sendAgain(), Step::sent(10)}, CodexCLIWriteOutcome::written, 3},
        {"four then a failure", {Step::sent(4), Step::sendFailed()}, CodexCLIWriteOutcome::deliveryUncertain, 2},
        {"a failure at once", {Step::sendFailed()}, CodexCLIWriteOutcome::failedBeforeWrite, 1},
        {"more than was left, after a success", {Step::sent(4), Step::sent(7)}, CodexCLIWriteOutcome::deliveryUncertain, 2},
        {"more than was left, at once", {Step::sent(11)}, CodexCLIWriteOutcome::failedBeforeWrite, 1},
        {"nothing accepted", {Step::sent(0)}, CodexCLIWriteOutcome::failedBeforeWrite, 1},
    };
    const Bytes message(10, 'm');
    for (const Case& c : cases) {
        std::size_t calls = 0;
        std::size_t expectedLeft = message.size();
        const auto outcome = CodexControlByteWriter::write(message, [&](const std::uint8_t*, std::size_t left) {
            EXPECT_EQ(left, expectedLeft) << c.name;
            // at() throws if the writer sends more often than the script allows, so a writer that
            // loops too long fails the test instead of reading past the steps.
            const Step step = c.steps.at(calls++);
            // Only a believable count moves the expectation. After sendAgain the writer must offer
            // the same number of bytes again.
            if (step.kind == Step::Kind::sent && step.count > 0 && static_cast<std::size_t>(step.count) <= left) {
                expectedLeft -= static_cast<std::size_t>(step.count);
            }
            return step;
        });
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
    }
    std::size_t calls = 0;
    // An empty message counts as written without a send. The callback would fail if it were
    // called, so a needless call changes the outcome as well as the count.
    EXPECT_EQ(CodexControlByteWriter::write({}, [&](const std::uint8_t*, std::size_t) {
                  ++calls;
                  return Step::sendFailed();
              }),
              CodexCLIWriteOutcome::written);
    EXPECT_EQ(calls, 0u);
}

TEST(CodexControlDescriptorLifetime, closesExactlyOnce) {
    // Declared before the lifetime, so it outlives the closer that refers to it. The 42 is just a
    // number handed to that closer; no descriptor is opened or closed here.
    std::vector<int> closed;
    CodexControlDescriptorLifetime lifetime(42, [&](int descriptor) { closed.push_back(descriptor); });
    EXPECT_FALSE(lifetime.sourceInstalled());
    lifetime.markSourceInstalled();
    EXPECT_TRUE(lifetime.sourceInstalled());
    lifetime.closeOnce();
    lifetime.closeOnce();
    EXPECT_EQ(closed, std::vector<int>{42});
}

} // namespace torvel
