/*
 * Runs one subscription over a socket as a stream of JSON lines. start connects, sends the request
 * and launches a reader thread, which polls the socket beside a cancel signal; drain cuts the
 * bytes into lines, deliver parses them for the line handler, and finish reports the close. The
 * state, handlers and close reason are guarded by the lock, which is released before a handler is
 * called. stop only marks the state and signals, leaving the reader to close the socket. A
 * connection starts successfully at most once, as nothing returns it to idle.
 */
#include "TorvelCore/Herdr/HerdrSubscriptionConnection.h"

#include "TorvelCore/Jump/HerdrSocket.h"
#include "TorvelCore/Support/UUID.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace torvel {

namespace {

// An emptied buffer holding more than this gives its memory back, so one large frame does not keep
// it for the life of the stream.
constexpr std::size_t keptStorage = 65536;

} // namespace

// The stream's descriptors, shared by the connection and its reader so that the cancel signal
// stays open while either may use it.
struct HerdrSubscriptionConnection::Stream {
    // Closed by the reader when its loop ends, not by the destructor below, which closes only the
    // cancel signal.
    int socket = -1;
    int cancel = -1;

    ~Stream() {
        if (cancel >= 0) ::close(cancel);
    }
    // The counter is never read back, so the descriptor stays readable and a signal sent before
    // the reader reaches poll is still seen.
    void signalCancel() const {
        const std::uint64_t one = 1;
        (void)!::write(cancel, &one, sizeof one);
    }
};

std::shared_ptr<HerdrSubscriptionConnection> HerdrSubscriptionConnection::make(const std::string& socketPath,
                                                                                double handshakeTimeout) {
    if (!HerdrSocket::fitsAddress(socketPath)) return nullptr;
    // Shared ownership is required: start takes weak_from_this, which would be empty for an object
    // no shared_ptr owns.
    return std::shared_ptr<HerdrSubscriptionConnection>(new HerdrSubscriptionConnection(socketPath, handshakeTimeout));
}

HerdrSubscriptionConnection::HerdrSubscriptionConnection(std::string path, double handshakeTimeout)
    : path(std::move(path)),
      handshakeTimeout(handshakeTimeout),
      readerLabel("es.mirelund.skerrow.herdr-subscription." + UUID::random().uuidString().substr(0, 8)) {}

HerdrSubscriptionConnection::~HerdrSubscriptionConnection() {
    if (!reader.joinable()) return;
    stream->signalCancel();
    // The last owner may let go inside a handler, on the reader itself, which then ends alone.
    if (reader.get_id() == std::this_thread::get_id()) {
        // A thread cannot join itself. The detached reader still holds its own reference to the
        // Stream, so the descriptors outlast this object.
        reader.detach();
    } else {
        reader.join();
    }
}

bool HerdrSubscriptionConnection::start(const JSON& request, LineHandler onLine, CloseHandler onClose) {
    std::string line;
    try {
        // dump throws on strings that are not valid UTF-8; this comes before any connection is
        // opened.
        line = request.dump();
    } catch (const JSON::exception&) {
        return false;
    }
    line.push_back('\n');

    // Held until the reader is launched, so deliver, which needs the lock, cannot pass on a line
    // before start has finished its setup. Failures before then leave the state idle, and start
    // may be tried again.
    std::lock_guard guard(lock);
    if (state != State::idle) return false;
    // One deadline covers connecting and writing together, not each in turn.
    const HerdrSocket::Deadline deadline = HerdrSocket::deadlineAfter(handshakeTimeout);
    const HerdrSocket::Connection connection = HerdrSocket::connect(path, deadline);
    if (connection.error) return false;
    if (HerdrSocket::writeAll(connection.descriptor, line, deadline)) {
        ::close(connection.descriptor);
        return false;
    }
    auto opened = std::make_shared<Stream>();
    opened->socket = connection.descriptor;
    opened->cancel = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (opened->cancel < 0) {
        ::close(connection.descriptor);
        return false;
    }
    if (connection.peerPID > 0) peerProcessId = connection.peerPID;
    lineHandler = std::move(onLine);
    closeHandler = std::move(onClose);
    stream = opened;
    state = State::running;

    // The reader keeps only a weak reference while it waits; a strong one would keep the
    // connection alive for as long as the stream is quiet.
    std::weak_ptr<HerdrSubscriptionConnection> owner = weak_from_this();
    reader = std::thread([owner, opened] {
        std::string buffer;
        std::size_t scanned = 0;
        for (;;) {
            std::array<pollfd, 2> waiting{pollfd{opened->socket, POLLIN, 0}, pollfd{opened->cancel, POLLIN, 0}};
            const int ready = ::poll(waiting.data(), waiting.size(), -1);
            if (ready < 0 && errno == EINTR) continue;
            // The cancel signal is looked at before the socket, so once it is seen, bytes still
            // waiting are not read.
            if (ready < 0 || waiting[1].revents != 0) break;
            const std::shared_ptr<HerdrSubscriptionConnection> self = owner.lock();
            if (!self || !self->drain(opened->socket, buffer, scanned)) break;
        }
        ::close(opened->socket);
        buffer.clear();
        // When the last owner has already let go, the lock gives nothing and the close handler is
        // not called.
        if (const std::shared_ptr<HerdrSubscriptionConnection> self = owner.lock()) self->finish();
    });
    return true;
}

void HerdrSubscriptionConnection::stop() {
    std::shared_ptr<Stream> running;
    {
        std::lock_guard guard(lock);
        if (state != State::running) return;
        // deliver refuses further lines from here on, though a handler already running is not
        // interrupted. The close handler is still called, later and on the reader.
        state = State::closed;
        if (!closeReason) closeReason = CloseReason::stopped;
        running = stream;
    }
    running->signalCancel();
}

std::optional<std::int32_t> HerdrSubscriptionConnection::peerPid() const {
    std::lock_guard guard(lock);
    return peerProcessId;
}

void HerdrSubscriptionConnection::record(CloseReason reason) {
    std::lock_guard guard(lock);
    // The first reason stays, so a read that fails after stop does not hide that the stream was
    // stopped.
    if (!closeReason) closeReason = reason;
}

bool HerdrSubscriptionConnection::drain(int descriptor, std::string& buffer, std::size_t& scanned) {
    std::array<char, readSize> chunk;
    for (;;) {
        const ssize_t count = ::recv(descriptor, chunk.data(), chunk.size(), 0);
        if (count > 0) {
            buffer.append(chunk.data(), static_cast<std::size_t>(count));
            // Complete lines, searched from where the last search stopped.
            std::size_t start = 0;
            // With "ab" left over and scanned at 2, the arrival of "c\nd" finds the newline at 3,
            // delivers "abc" and keeps "d" with scanned at 1. Old bytes are not searched twice.
            for (std::size_t end = buffer.find('\n', scanned); end != std::string::npos; end = buffer.find('\n', start)) {
                const bool goOn = deliver(std::string_view(buffer).substr(start, end - start));
                start = end + 1;
                if (!goOn) return false;
            }
            buffer.erase(0, start);
            scanned = buffer.size();
            if (buffer.empty() && buffer.capacity() > keptStorage) buffer.shrink_to_fit();
            // Measures only the unfinished tail, so many complete lines arriving together do not
            // add up to an oversized frame.
            if (buffer.size() > largestFrame) {
                buffer.clear();
                buffer.shrink_to_fit();
                scanned = 0;
                record(CloseReason::frameTooLarge);
                return false;
            }
            continue;
        }
        if (count == 0) {
            // A last line that the peer did not end with a newline is still delivered.
            if (!buffer.empty()) {
                const std::string residual = std::move(buffer);
                buffer.clear();
                scanned = 0;
                deliver(residual);
            }
            record(CloseReason::endOfStream);
            return false;
        }
        if (errno == EINTR) continue;
        // The socket is drained for now; true sends the reader back to poll with any partial line
        // kept in the buffer.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
        std::string().swap(buffer);
        scanned = 0;
        record(CloseReason::readFailed);
        return false;
    }
}

// False means the connection is no longer running and reading should end. A line that is not a
// JSON object is skipped without ending the stream.
bool HerdrSubscriptionConnection::deliver(std::string_view line) {
    LineHandler handler;
    {
        std::lock_guard guard(lock);
        if (state != State::running || !lineHandler) return false;
        // The copy lets the handler run without the lock, so it may call stop or peerPid itself.
        handler = lineHandler;
    }
    const std::optional<JSON> object = JSONReading::parse(line);
    if (object && object->is_object()) handler(*object);
    return true;
}

void HerdrSubscriptionConnection::finish() {
    CloseHandler handler;
    CloseReason reason = CloseReason::endOfStream;
    {
        std::lock_guard guard(lock);
        state = State::closed;
        // Ensures the close handler is called at most once.
        if (notifiedClose) return;
        notifiedClose = true;
        handler = std::move(closeHandler);
        closeHandler = nullptr;
        lineHandler = nullptr;
        // When the loop ended without a recorded reason, as after a failed poll, the close is
        // reported as an end of stream.
        reason = closeReason.value_or(CloseReason::endOfStream);
    }
    if (handler) handler(reason);
}

} // namespace torvel
