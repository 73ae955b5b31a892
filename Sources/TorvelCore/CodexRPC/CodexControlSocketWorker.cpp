/*
 * Runs one Unix socket connection on a serial queue and reports its bytes, write outcomes and end
 * through callbacks made on that queue. connect(), write() and close() only queue work, so
 * connecting, reading, sending and finishing take turns and share the descriptor and the closed
 * flag without a lock. A ReadSource thread polls for input and hands each readiness to
 * readAvailable() on the queue. Failures and close() meet in finish(), which stops that thread,
 * has the descriptor closed through its lifetime object and calls onClose.
 */
#include "TorvelCore/CodexRPC/CodexControlSocketWorker.h"

#include "TorvelCore/CodexRPC/CodexControlByteWriter.h"
#include "TorvelCore/CodexRPC/CodexDaemonSocket.h"
#include "TorvelCore/Support/SerialQueue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace torvel {

namespace {

using Clock = std::chrono::steady_clock;

// The limit on the socket connect and on each whole message written.
constexpr auto operationLimit = std::chrono::seconds(5);
constexpr std::size_t readChunk = 16384;
// At 64 reads of 16384 bytes one event takes at most 1 MiB, then queued writes get their turn;
// poll reports what is left again.
constexpr int readsPerEvent = 64;
constexpr std::string_view rendezvousSuffix = "/app-server-control/app-server-control.sock";

// A poll timeout for the time left before `deadline`: at least 1 ms, at most 5 s.
int pollTimeout(Clock::time_point deadline) {
    // Rounding up turns 0.3 ms left into 1, so a wait just short of the deadline does not become a
    // poll that returns at once.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 1, 5000));
}

// Waits until the socket is writable or `deadline` passes; false for anything but writable.
bool waitWritable(int fd, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        pollfd watched{fd, POLLOUT, 0};
        const int ready = ::poll(&watched, 1, pollTimeout(deadline));
        if (ready > 0) return (watched.revents & POLLOUT) != 0;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
    return false;
}

bool peerIsThisUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer) return false;
    return CodexDaemonSocket::peerIsTrusted(peer.uid, ::getuid());
}

} // namespace

// Watches the socket for bytes on a thread of its own and runs the handler on the worker's queue,
// one readiness at a time: it waits for the handler before it polls again. Cancelling wakes it,
// joins it and only then runs the cancellation action, so the descriptor is never closed under
// a poll.
class CodexControlSocketWorker::ReadSource {
public:
    ReadSource(int fd, SerialQueue& queue, std::function<void()> handler, std::function<void()> cancellation)
        : fd(fd), queue(queue), handler(std::move(handler)), cancellation(std::move(cancellation)),
          state(std::make_shared<State>()) {}
    ~ReadSource() { cancel(); }
    ReadSource(const ReadSource&) = delete;
    ReadSource& operator=(const ReadSource&) = delete;

    bool start() {
        wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake < 0) return false;
        try {
            thread = std::thread([this] { watch(); });
        } catch (...) {
            return false;
        }
        return true;
    }

    // The flag releases a watcher waiting for a handler and the eventfd one blocked in poll, so
    // the join ends in both cases. The cancelled member makes the destructor's call after an
    // explicit one do nothing.
    void cancel() {
        if (cancelled) return;
        cancelled = true;
        {
            const std::lock_guard guard(state->lock);
            state->cancelled = true;
        }
        state->signal.notify_all();
        if (wake >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
        }
        if (thread.joinable()) thread.join();
        if (wake >= 0) ::close(wake);
        wake = -1;
        if (cancellation) cancellation();
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable signal;
        bool cancelled = false;
        bool delivering = false;
    };

    void watch() {
        for (;;) {
            pollfd watched[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
            if (::poll(watched, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // The wake-up is looked at first, so cancelling wins over input that is ready too.
            if (watched[1].revents != 0) return;
            if (watched[0].revents & POLLNVAL) return;
            // Hang-ups and errors go to the handler as well, whose reads then find the end or the
            // error.
            if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            {
                const std::lock_guard guard(state->lock);
                if (state->cancelled) return;
                state->delivering = true;
            }
            // The work holds copies and not this: a handler that reaches finish() destroys the
            // source while it is still running.
            queue.async([state = state, handler = handler] {
                handler();
                {
                    const std::lock_guard guard(state->lock);
                    state->delivering = false;
                }
                state->signal.notify_all();
            });
            std::unique_lock waiting(state->lock);
            // Waiting keeps poll from reporting the same unread bytes over and over. The cancelled
            // test matters when the handler itself cancels: it joins this thread, which would
            // otherwise be waiting for that handler to return.
            state->signal.wait(waiting, [this] { return !state->delivering || state->cancelled; });
            if (state->cancelled) return;
        }
    }

    const int fd;
    SerialQueue& queue;
    const std::function<void()> handler;
    const std::function<void()> cancellation;
    const std::shared_ptr<State> state;
    int wake = -1;
    std::thread thread;
    bool cancelled = false;
};

std::shared_ptr<CodexControlSocketWorker> CodexControlSocketWorker::make(std::string path,
                                                                         std::optional<std::string> sharedDirectory) {
    return std::shared_ptr<CodexControlSocketWorker>(new CodexControlSocketWorker(std::move(path), std::move(sharedDirectory)));
}

CodexControlSocketWorker::CodexControlSocketWorker(std::string path, std::optional<std::string> sharedDirectory)
    : queue(std::make_unique<SerialQueue>("codex-control")), path(std::move(path)), sharedDirectory(std::move(sharedDirectory)) {}

CodexControlSocketWorker::~CodexControlSocketWorker() {
    // Whichever of this, `finish()` and the source's cancellation comes first closes the socket.
    if (!descriptorLifetime) return;
    // After finish() the mark is still set but the source is gone, so nothing is left to do here.
    if (descriptorLifetime->sourceInstalled()) {
        if (source) source->cancel();
    } else {
        descriptorLifetime->closeOnce();
    }
}

void CodexControlSocketWorker::connect(std::function<void(bool)> completion) {
    queue->async([self = shared_from_this(), completion = std::move(completion)] {
        if (self->closed) {
            if (completion) completion(false);
            return;
        }
        const bool connected = self->connectNow();
        // The caller hears false before finish() calls onClose.
        if (completion) completion(connected);
        if (!connected) self->finish();
    });
}

void CodexControlSocketWorker::write(Bytes bytes, std::function<void(CodexCLIWriteOutcome)> completion) {
    queue->async([self = shared_from_this(), bytes = std::move(bytes), completion = std::move(completion)] {
        const CodexCLIWriteOutcome outcome = self->writeNow(bytes);
        if (completion) completion(outcome);
        if (outcome != CodexCLIWriteOutcome::written) self->finish();
    });
}

void CodexControlSocketWorker::close() {
    queue->async([self = shared_from_this()] { self->finish(); });
}

bool CodexControlSocketWorker::connectNow() {
    // The socket file: a socket of this user's, owner read and write only. A symbolic link is
    // taken only where it is a Codex daemon's rendezvous that verifies for its home; the
    // connection then goes to the daemon's socket itself.
    std::string target = path;
    struct stat facts {};
    // lstat describes a link itself rather than what it points to, which the test for a link below
    // depends on.
    if (::lstat(path.c_str(), &facts) != 0) return false;
    if (S_ISLNK(facts.st_mode)) {
        if (path.size() <= rendezvousSuffix.size() ||
            path.compare(path.size() - rendezvousSuffix.size(), rendezvousSuffix.size(), rendezvousSuffix) != 0) {
            return false;
        }
        const std::string home = path.substr(0, path.size() - rendezvousSuffix.size());
        const auto verified = CodexDaemonSocket::verifiedPath(home, sharedDirectory, ::getuid());
        if (!verified) return false;
        target = *verified;
    } else if (!S_ISSOCK(facts.st_mode) || facts.st_uid != ::getuid() || (facts.st_mode & 07777) != 0600) {
        // The mask keeps the set-id and sticky bits too, so 01600 is refused as 0660 is.
        return false;
    }

    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // From here on a failed return needs no close of its own: connect() calls finish(), which
    // closes through this object.
    descriptorLifetime = std::make_shared<CodexControlDescriptorLifetime>(fd);

    if (!CodexDaemonSocket::fitsSocketAddress(target)) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The extra byte copies the terminating zero; the length test has to come first, as sun_path
    // is a fixed array.
    std::memcpy(address.sun_path, target.c_str(), target.size() + 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) return false;
        const auto deadline = Clock::now() + operationLimit;
        if (!waitWritable(fd, deadline)) return false;
        // Writable only means the connect has ended; SO_ERROR tells whether it succeeded.
        int pending = 0;
        socklen_t length = sizeof pending;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length) != 0 || pending != 0) return false;
    }
    // Answers on this socket may be private: a peer that is not this user gets nothing.
    if (!peerIsThisUser(fd)) return false;

    const std::weak_ptr<CodexControlSocketWorker> weakWorker = weak_from_this();
    const std::shared_ptr<CodexControlDescriptorLifetime> lifetime = descriptorLifetime;
    // The handler holds the worker weakly, as the worker owns the source and a strong hold would
    // keep both alive. The cancellation holds just the lifetime, since it can run from the
    // worker's destructor.
    auto installed = std::make_unique<ReadSource>(
        fd, *queue,
        [weakWorker] {
            if (const auto worker = weakWorker.lock()) worker->readAvailable();
        },
        [lifetime] { lifetime->closeOnce(); });
    // On failure the source's destructor already closes the descriptor, and closeOnce() in
    // finish() then does nothing.
    if (!installed->start()) return false;
    // Input may be ready already, but its handler waits on the queue behind this work, so source
    // is set before readAvailable() runs.
    descriptorLifetime->markSourceInstalled();
    source = std::move(installed);
    return true;
}

void CodexControlSocketWorker::readAvailable() {
    // A readiness queued just before finish() can still run after it.
    if (closed || fd < 0) return;
    std::uint8_t buffer[readChunk];
    for (int attempt = 0; attempt < readsPerEvent && !closed; ++attempt) {
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        if (count > 0) {
            if (onBytes) onBytes(Bytes(buffer, buffer + count));
        } else if (count == 0) {
            finish();
            return;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return;
        } else {
            finish();
            return;
        }
    }
}

CodexCLIWriteOutcome CodexControlSocketWorker::writeNow(const Bytes& bytes) {
    if (closed || fd < 0) return CodexCLIWriteOutcome::failedBeforeWrite;
    // One deadline covers the whole message, however many sends it takes, and ends the byte
    // writer's retries.
    const auto deadline = Clock::now() + operationLimit;
    return CodexControlByteWriter::write(bytes, [this, deadline](const std::uint8_t* data, std::size_t count) {
        if (Clock::now() >= deadline) return CodexControlWriteStep::sendFailed();
        // Without MSG_NOSIGNAL a send to a peer that has gone raises SIGPIPE, which by default
        // ends the process.
        const ssize_t sent = ::send(fd, data, count, MSG_NOSIGNAL);
        if (sent > 0) return CodexControlWriteStep::sent(sent);
        if (sent == 0) return CodexControlWriteStep::sendFailed();
        if (errno == EINTR) return CodexControlWriteStep::sendAgain();
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return waitWritable(fd, deadline) ? CodexControlWriteStep::sendAgain() : CodexControlWriteStep::sendFailed();
        }
        return CodexControlWriteStep::sendFailed();
    });
}

void CodexControlSocketWorker::finish() {
    if (closed) return;
    // Set first, so onClose runs at most once and work still queued sees a finished worker.
    closed = true;
    const std::unique_ptr<ReadSource> taken = std::move(source);
    if (descriptorLifetime) {
        // With a source installed, closing is left to its cancellation, which waits for the
        // polling thread first.
        if (!descriptorLifetime->sourceInstalled()) descriptorLifetime->closeOnce();
        else if (taken) taken->cancel();
    }
    fd = -1;
    if (onClose) onClose();
}

} // namespace torvel
