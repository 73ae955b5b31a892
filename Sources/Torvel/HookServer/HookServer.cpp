/*
 * Runs the listening sockets and carries each accepted connection through one request and one
 * reply. Accepting gives a connection a number, receiveAll collects bytes until the peer ends its
 * stream, processRequest takes the request, and sendResponse with flushReply writes the answer and
 * closes the link. Timers, notifiers and the epoll set refer to connections by number, so an event
 * for a closed connection finds no map entry. A shared byte count decides who may read, and
 * stopReading gives room back to those waiting. Asks held without a reply end through a reply, a
 * hang-up or the reaper, and the last two withdraw them from the store.
 */
#include "Torvel/HookServer/HookServer.h"

#include "TorvelCore/Bridge/SocketPath.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelCore/Log/Log.h"

#include <QMetaObject>
#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace torvel {

namespace {

const Log& serverLog() {
    static const Log log("HookServer");
    return log;
}

// Reads handled per wake-up of one connection, so one large request cannot starve the others.
constexpr int readsPerWakeUp = 16;
// Hang-ups beyond this number stay pending in the epoll set, which remains readable, so the next
// wake-up collects them.
constexpr int hangUpsPerWakeUp = 64;
// A listener out of descriptors pauses instead of spinning on its readiness.
constexpr int acceptPauseMilliseconds = 200;
// After a request this large the allocator gives its freed pages back to the system, so one
// burst of large requests does not stay resident.
constexpr std::size_t largeRequestBytes = 1'048'576;

void returnFreedMemory() { ::malloc_trim(0); }

// Uses lstat, so a symbolic link fails the folder test even when it points to a good folder. The
// mask 077 covers every group and other permission bit: mode 0700 passes, while 0750 fails because
// 0750 & 077 is 050.
bool isPrivateFolder(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The umask can strip owner bits from the mode given to mkdir, so a folder created here has its
// mode set again. The mode of an existing folder is left alone, and it must pass the check as it
// stands.
std::optional<std::string> privateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0) {
        if (errno != EEXIST) return std::nullopt;
    } else {
        ::chmod(path.c_str(), 0700);
    }
    // An existing entry is used only when it is a real folder of ours that nobody else can enter.
    if (!isPrivateFolder(path)) return std::nullopt;
    return path;
}

// Where the remote hosts' endpoints live: the user's runtime folder when it is sound, else a
// folder of our own in /tmp.
std::optional<std::string> remoteEndpointFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative path is ignored, since it would depend on the working directory. Once the runtime
    // folder passes, its subfolder is the only candidate: if that one fails, the result is empty
    // and /tmp is not tried.
    if (runtime && runtime[0] == '/' && isPrivateFolder(runtime)) return privateFolder(std::string(runtime) + "/torvel-remote");
    return privateFolder("/tmp/torvel-" + std::to_string(::getuid()) + "-remote");
}

} // namespace

HookServer::HookServer(HookIntake& appState, std::function<std::vector<RemoteHost>()> remoteHosts, QObject* parent)
    : QObject(parent),
      appState(appState),
      remoteHosts(std::move(remoteHosts)),
      lifeline(std::make_shared<Lifeline>()) {
    lifeline->server = this;
    // An epoll descriptor can itself be polled for reading, so a single notifier serves every held
    // connection. If creation fails, hangUpWatch stays negative and monitorPeerDisconnect skips
    // the registration; held asks then still end by reply or by the reaper.
    hangUpWatch = ::epoll_create1(EPOLL_CLOEXEC);
    if (hangUpWatch < 0) {
        serverLog().error(std::string("hang-up watch unavailable: ") + std::strerror(errno));
        return;
    }
    hangUpNotifier = std::make_unique<QSocketNotifier>(hangUpWatch, QSocketNotifier::Read);
    connect(hangUpNotifier.get(), &QSocketNotifier::activated, this, [this] { handleHangUps(); });
}

HookServer::~HookServer() {
    {
        // Cleared under the lock before anything else is torn down, so that code which takes the
        // lock and looks at the pointer sees either a whole server or null.
        const std::lock_guard guard(lifeline->lock);
        lifeline->server = nullptr;
    }
    // Endpoint names are this run's own; nobody can reach them after this.
    for (const auto& [hostId, endpoint] : remoteEndpoints) {
        HookSocketListener::removeIfSameFile(endpoint.path(), endpoint.file());
    }
    remoteEndpoints.clear();
    listener.reset();
    // Contexts and connections are dropped directly, not through closeConnection, so no ask is
    // withdrawn and no reply completion runs while the server is being destroyed.
    connectionContexts.clear();
    connections.clear();
    // The notifier goes before its descriptor is closed, because Qt must not go on polling a
    // number that the system may hand out again.
    hangUpNotifier.reset();
    if (hangUpWatch >= 0) ::close(hangUpWatch);
    retired.clear();
}

QuitReplyLedger& HookServer::quitReplyLedger() { return replyLedger; }

void HookServer::start() {
    if (listener) return;
    const std::string path = SocketPath::path();
    std::variant<HookSocketListener, std::string> opened = HookSocketListener::open(path);
    if (const std::string* failure = std::get_if<std::string>(&opened)) {
        serverLog().error("Failed to create NWListener: " + *failure);
        return;
    }
    listener.emplace(std::move(std::get<HookSocketListener>(opened)));
    // The pointer is taken after the move into the optional, because the callback needs the final
    // address. It stays valid until listener.reset(), which also destroys the notifier that uses
    // it.
    HookSocketListener* local = &*listener;
    local->notifier = std::make_unique<QSocketNotifier>(local->descriptor(), QSocketNotifier::Read);
    connect(local->notifier.get(), &QSocketNotifier::activated, this, [this, local] { acceptConnections(*local); });
    serverLog().info("HookServer listening on " + path);
}

void HookServer::stop() {
    if (!listener) return;
    // Path and identity are copied first, since the reset destroys the listener that holds them.
    const std::string path = listener->path();
    const HookSocketListener::FileIdentity identity = listener->file();
    listener.reset();
    // Connections still open keep their replies; only the file goes, and only if no later run
    // has put its own socket there meanwhile.
    try {
        // The thread captures only copies and not the server, so the server may be destroyed
        // during the one-second wait.
        std::thread([path, identity] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            HookSocketListener::removeIfSameFile(path, identity);
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread there is no delay: the file is removed at once, under the same identity
        // check.
        HookSocketListener::removeIfSameFile(path, identity);
    }
}

std::optional<std::string> HookServer::openRemoteEndpoint(const std::string& hostId) {
    // Asking again for a host that is already open returns the existing path, so one host has at
    // most one endpoint.
    if (auto found = remoteEndpoints.find(hostId); found != remoteEndpoints.end()) return found->second.path();
    const std::optional<std::string> folder = remoteEndpointFolder();
    if (!folder) {
        serverLog().error("no private folder for remote endpoints; host " + hostId + " gets none");
        return std::nullopt;
    }
    // Named by this run and a counter: host ids are user text and of any length.
    const std::string path =
        *folder + "/" + std::to_string(::getpid()) + "-" + std::to_string(nextEndpointNumber++) + ".sock";
    std::variant<HookSocketListener, std::string> opened = HookSocketListener::open(path);
    if (const std::string* failure = std::get_if<std::string>(&opened)) {
        serverLog().error("remote endpoint for host " + hostId + " failed: " + *failure);
        return std::nullopt;
    }
    auto [entry, inserted] = remoteEndpoints.emplace(hostId, std::move(std::get<HookSocketListener>(opened)));
    // Map entries keep their address when others are added or removed, so the callback may hold
    // this pointer until the entry is erased.
    HookSocketListener* endpoint = &entry->second;
    // acceptConnections hands this id to each connection from this endpoint; the local listener
    // leaves it unset here.
    endpoint->remoteHostId = hostId;
    endpoint->notifier = std::make_unique<QSocketNotifier>(endpoint->descriptor(), QSocketNotifier::Read);
    connect(endpoint->notifier.get(), &QSocketNotifier::activated, this,
            [this, endpoint] { acceptConnections(*endpoint); });
    serverLog().info("remote endpoint for host " + hostId + " listening on " + path);
    return path;
}

// Stops new connections for the host and removes the file immediately, unlike stop(), which waits
// a second. Connections already accepted have their own sockets and continue. Path and identity
// must be copied before the erase destroys them.
void HookServer::closeRemoteEndpoint(const std::string& hostId) {
    auto found = remoteEndpoints.find(hostId);
    if (found == remoteEndpoints.end()) return;
    const std::string path = found->second.path();
    const HookSocketListener::FileIdentity identity = found->second.file();
    remoteEndpoints.erase(found);
    HookSocketListener::removeIfSameFile(path, identity);
}

// Accepts until the queue is empty, since one wake-up may stand for several peers. An interrupted
// call or a peer that gave up while queued does not end the loop.
void HookServer::acceptConnections(HookSocketListener& from) {
    for (;;) {
        const int socket = ::accept4(from.descriptor(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            serverLog().error(std::string("HookServer failed: ") + std::strerror(errno));
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The connection that could not be accepted stays queued and keeps the socket
                // readable, so the notifier has to be off until the timer runs.
                from.notifier->setEnabled(false);
                QSocketNotifier* paused = from.notifier.get();
                QTimer::singleShot(acceptPauseMilliseconds, this, [this, paused] {
                    // The listener may have been closed meanwhile; only a live one resumes.
                    if (listener && listener->notifier.get() == paused) paused->setEnabled(true);
                    for (auto& [hostId, endpoint] : remoteEndpoints) {
                        if (endpoint.notifier.get() == paused) paused->setEnabled(true);
                    }
                });
            }
            return;
        }
        // The socket file is owner-only, but a descriptor can be passed on: the peer's own
        // credentials decide.
        ucred peer{};
        socklen_t length = sizeof peer;
        // The kernel records these credentials when the peer connects. A lookup that fails is
        // refused just like a foreign user.
        if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::geteuid()) {
            serverLog().error("connection from uid " + std::to_string(peer.uid) + " refused");
            ::close(socket);
            continue;
        }
        handleConnection(socket, from.remoteHostId);
    }
}

// Registers the connection in both connections and readers before the first read, because
// receiveAll finds it through the map and mayRead looks for it among the readers. The callback
// captures the number, not a pointer; numbers only count up, so a late signal cannot reach a newer
// connection.
void HookServer::handleConnection(int socket, const std::optional<std::string>& remoteHostId) {
    auto connection = std::make_unique<HookConnection>();
    const std::uint64_t number = nextConnectionNumber++;
    connection->number = number;
    connection->socket = socket;
    connection->remoteHostId = remoteHostId;
    connection->readable = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    connect(connection->readable.get(), &QSocketNotifier::activated, this, [this, number] { receiveAll(number); });
    // The time budget for the whole request. The standard value is 10,485,760 * 1000 / 262,144 =
    // 40,000 ms.
    connection->requestMillisecondsLeft = static_cast<int>(requestDeadline.count());
    armRequestDeadline(*connection);
    connections.emplace(number, std::move(connection));
    readers.insert(number);
    // The request is often in the socket already.
    receiveAll(number);
}

bool HookServer::mayRead(const HookConnection& connection) const {
    // Numbers rise with age, so the first entry of the ordered set is the oldest sender. The test
    // comes before a read, so the total can pass the limit: at one byte below it, a read may still
    // add a full chunk of 65,536 bytes.
    return bufferedBytes < bufferedBytesLimit || (!readers.empty() && *readers.begin() == connection.number);
}

// Pauses a sender without charging it for the wait. The notifier must be off, or unread bytes
// would wake the loop again and again. The idle timer simply stops, while the request timer's
// remainder is saved: with 40,000 ms granted and 12,000 used, 28,000 are left for later. The flag
// keeps a connection that already waits from being queued twice.
void HookServer::waitForRoom(HookConnection& connection) {
    if (!connection.waitingForRoom) {
        connection.waitingForRoom = true;
        waitingForRoom.push_back(connection.number);
    }
    if (connection.readable) connection.readable->setEnabled(false);
    if (connection.readDeadline) connection.readDeadline->stop();
    if (connection.requestDeadline && connection.requestDeadline->isActive()) {
        connection.requestMillisecondsLeft = std::max(0, connection.requestDeadline->remainingTime());
        connection.requestDeadline->stop();
    }
}

// Runs whenever a reader leaves, as that frees bytes and may make another connection the oldest.
// Resuming only switches the notifier and timers back on; receiveAll checks for room again before
// it reads and may send the connection back to the queue.
void HookServer::admitWaiting() {
    const auto resume = [this](std::uint64_t number) {
        HookConnection* connection = findConnection(number);
        // The flag, not the queue, says who is waiting. The oldest reader can be resumed while its
        // number is still queued, and closed connections leave their numbers behind; both are
        // skipped here.
        if (!connection || connection->phase != HookConnection::Phase::reading || !connection->waitingForRoom) return;
        connection->waitingForRoom = false;
        armReadDeadline(*connection);
        armRequestDeadline(*connection);
        // Level-triggered: bytes or the end of the stream already waiting wake it at once.
        connection->readable->setEnabled(true);
    };
    // The oldest sender reads even without room, so the buffered bytes never all belong to waiters.
    if (!readers.empty()) resume(*readers.begin());
    while (bufferedBytes < bufferedBytesLimit && !waitingForRoom.empty()) {
        const std::uint64_t number = waitingForRoom.front();
        waitingForRoom.pop_front();
        resume(number);
    }
}

// Creates the timer on first use and restarts it on later calls, always with the full idle time.
void HookServer::armReadDeadline(HookConnection& connection) {
    if (!connection.readDeadline) {
        connection.readDeadline = std::make_unique<QTimer>();
        connection.readDeadline->setSingleShot(true);
        const std::uint64_t number = connection.number;
        connect(connection.readDeadline.get(), &QTimer::timeout, this, [this, number] {
            HookConnection* idle = findConnection(number);
            // A connection that moved on to processing or is paused for room must not be closed
            // for silence.
            if (!idle || idle->phase != HookConnection::Phase::reading || idle->waitingForRoom) return;
            serverLog().error("connection " + HookConnection::promptId(number) + " sent nothing for " +
                              std::to_string(readDeadline.count()) + " ms before its request ended; closed");
            closeConnection(number);
        });
    }
    connection.readDeadline->start(readDeadline);
}

// Arriving bytes do not extend this timer. With the standard values, a peer sending one byte every
// 4 seconds stays within the 5-second idle limit but is closed after about 40 seconds of reading
// time. After a pause it continues with the saved remainder.
void HookServer::armRequestDeadline(HookConnection& connection) {
    if (!connection.requestDeadline) {
        connection.requestDeadline = std::make_unique<QTimer>();
        connection.requestDeadline->setSingleShot(true);
        connection.requestDeadline->setTimerType(Qt::CoarseTimer);
        const std::uint64_t number = connection.number;
        connect(connection.requestDeadline.get(), &QTimer::timeout, this, [this, number] {
            HookConnection* slow = findConnection(number);
            if (!slow || slow->phase != HookConnection::Phase::reading || slow->waitingForRoom) return;
            serverLog().error("connection " + HookConnection::promptId(number) + " did not finish its request within " +
                              std::to_string(requestDeadline.count()) + " ms; closed");
            closeConnection(number);
        });
    }
    connection.requestDeadline->start(connection.requestMillisecondsLeft);
}

// Safe to call twice: only the call that removes the number from readers changes the byte count.
// It has to run before the received buffer is cleared or moved out, because the amount given back
// is that buffer's current size.
void HookServer::stopReading(HookConnection& connection) {
    if (!readers.erase(connection.number)) return;
    bufferedBytes -= connection.received.size();
    connection.waitingForRoom = false;
    if (connection.readDeadline) {
        connection.readDeadline->stop();
        retire(std::move(connection.readDeadline));
    }
    if (connection.requestDeadline) {
        connection.requestDeadline->stop();
        retire(std::move(connection.requestDeadline));
    }
    admitWaiting();
}

// Takes at most 16 chunks of 65,536 bytes, or 1,048,576 bytes, per wake-up. Whatever remains keeps
// the socket readable, so the notifier calls again after other connections have had their turn.
void HookServer::receiveAll(std::uint64_t number) {
    HookConnection* connection = findConnection(number);
    if (!connection || connection->phase != HookConnection::Phase::reading) return;
    char chunk[readChunkBytes];
    bool heard = false;
    for (int read = 0; read < readsPerWakeUp; ++read) {
        if (!mayRead(*connection)) {
            waitForRoom(*connection);
            return;
        }
        const ssize_t count = ::recv(connection->socket, chunk, sizeof chunk, 0);
        if (count > 0) {
            connection->received.append(chunk, static_cast<std::size_t>(count));
            bufferedBytes += static_cast<std::size_t>(count);
            heard = true;
            // Checked before the end of the stream, so a last chunk that crosses the limit is refused too.
            if (connection->received.size() > maximumRequestBytes) {
                serverLog().error("Payload too large (" + std::to_string(connection->received.size()) +
                                  " bytes), dropping connection");
                // A request of exactly 10,485,760 bytes is still accepted; one byte more lands
                // here. The count is given back first, then the buffer is freed, and the rest of
                // the body is not read.
                stopReading(*connection);
                connection->received.clear();
                connection->received.shrink_to_fit();
                returnFreedMemory();
                connection->phase = HookConnection::Phase::processing;
                sendResponse(number, StatusReplies::deny());
                return;
            }
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // End of stream, or a broken link: what arrived is the request; with nothing, there is
        // nobody to answer.
        if (count < 0 && connection->received.empty()) {
            // Only a read error with nothing received ends here. A clean end of stream without
            // bytes goes on as an empty request.
            closeConnection(number);
            return;
        }
        stopReading(*connection);
        connection->phase = HookConnection::Phase::processing;
        // A socket at the end of its stream stays readable, so the notifier would otherwise fire
        // for as long as the ask is held.
        connection->readable->setEnabled(false);
        std::string request = std::exchange(connection->received, std::string());
        // Capacity is measured before the move, because it reflects the memory the buffer occupied
        // and the string is gone afterwards.
        const bool large = request.capacity() >= largeRequestBytes;
        // The connection pointer is not used after this call: a reply sent from within it can
        // close and free the connection.
        processRequest(std::move(request), number);
        if (large) returnFreedMemory();
        return;
    }
    // Silence is what the deadline measures, so it restarts with every byte that arrives.
    if (heard || !connection->readDeadline || !connection->readDeadline->isActive()) armReadDeadline(*connection);
}

void HookServer::sendResponse(std::uint64_t number, std::string data) {
    if (auto context = connectionContexts.find(number); context != connectionContexts.end()) {
        // Set before the reply is written, so the close that follows, even after a failed write,
        // does not withdraw an ask that has been answered.
        context->second->responded = true;
        if (context->second->reaper) {
            context->second->reaper->stop();
            retire(std::move(context->second->reaper));
        }
    }
    HookConnection* connection = findConnection(number);
    if (!connection) {
        // The link ended first: the body goes nowhere, but the reply counts as written.
        tellReplyWritten(HookConnection::promptId(number));
        return;
    }
    // The first reply wins. Replacing a partly written one would mix two bodies in the stream.
    if (connection->phase == HookConnection::Phase::replying) {
        serverLog().error("second reply for " + HookConnection::promptId(number) + " ignored");
        return;
    }
    connection->phase = HookConnection::Phase::replying;
    if (connection->readable) connection->readable->setEnabled(false);
    connection->reply = std::move(data);
    connection->replyWritten = 0;
    flushReply(number);
}

// Writes as much as the socket takes and resumes from replyWritten. If 60 of 100 bytes fit, the
// next call offers the remaining 40. An empty reply skips the loop and goes straight to the close.
// MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE that could end the
// process.
void HookServer::flushReply(std::uint64_t number) {
    HookConnection* connection = findConnection(number);
    if (!connection) return;
    while (connection->replyWritten < connection->reply.size()) {
        const ssize_t count = ::send(connection->socket, connection->reply.data() + connection->replyWritten,
                                     connection->reply.size() - connection->replyWritten, MSG_NOSIGNAL);
        if (count > 0) {
            connection->replyWritten += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!connection->writable) {
                // Created only once the socket is full, since a write notifier on a socket with
                // space fires continually.
                connection->writable = std::make_unique<QSocketNotifier>(connection->socket, QSocketNotifier::Write);
                connect(connection->writable.get(), &QSocketNotifier::activated, this,
                        [this, number] { flushReply(number); });
            }
            connection->writable->setEnabled(true);
            return;
        }
        // A write error ends the reply like a finished write: the peer is gone.
        break;
    }
    closeConnection(number);
}

// Marks the connection as held by giving it a context, which isHeld looks for, and starts the
// reaper. The context is stored even when the connection is gone or the epoll set is unavailable;
// only the hang-up watch is skipped then.
void HookServer::monitorPeerDisconnect(std::uint64_t number, const std::string& sessionId) {
    auto context = std::make_shared<ConnectionContext>();
    context->sessionId = sessionId;
    context->reaper = std::make_unique<QTimer>();
    context->reaper->setSingleShot(true);
    connect(context->reaper.get(), &QTimer::timeout, this, [this, number] { reap(number); });
    context->reaper->start(reaperDelay);
    connectionContexts[number] = context;

    HookConnection* connection = findConnection(number);
    if (!connection || connection->watchedForHangUp || hangUpWatch < 0) return;
    // No event bits: a hang-up and an error are always reported, and the half-closed request
    // stream would make readability fire at once.
    epoll_event event{};
    event.events = 0;
    // The event carries the number instead of a pointer, so one that arrives for a closed
    // connection is harmless.
    event.data.u64 = number;
    if (::epoll_ctl(hangUpWatch, EPOLL_CTL_ADD, connection->socket, &event) == 0) {
        connection->watchedForHangUp = true;
    } else {
        serverLog().error(std::string("hang-up watch failed: ") + std::strerror(errno));
    }
}

void HookServer::handleHangUps() {
    epoll_event events[hangUpsPerWakeUp];
    // The zero timeout keeps the main thread from blocking. An error gives -1, so the loop below
    // does nothing.
    const int count = ::epoll_wait(hangUpWatch, events, hangUpsPerWakeUp, 0);
    // Many asks hanging up at once (a closed terminal) are withdrawn in one batch.
    std::vector<std::pair<std::string, std::string>> withdrawn;
    for (int index = 0; index < count; ++index) {
        if (auto ask = closeConnectionKeepingAsk(events[index].data.u64)) withdrawn.push_back(std::move(*ask));
    }
    if (!withdrawn.empty()) appState.handlePeerDisconnects(withdrawn);
}

// The context leaves the map before closeConnection runs, so that call finds no ask to report and
// the withdrawal happens once, at the end of this method. The shared pointer keeps the session id
// alive after the erase.
void HookServer::reap(std::uint64_t number) {
    auto found = connectionContexts.find(number);
    if (found == connectionContexts.end()) return;
    const std::shared_ptr<ConnectionContext> context = found->second;
    connectionContexts.erase(found);
    // This runs inside the reaper's own timeout signal, so the timer cannot be freed here.
    if (context->reaper) retire(std::move(context->reaper));
    serverLog().error("Connection context for session " + context->sessionId + " timed out — cleaning up");
    if (context->responded) return;
    closeConnection(number);
    appState.handlePeerDisconnect(context->sessionId, HookConnection::promptId(number));
}

void HookServer::closeConnection(std::uint64_t number) {
    if (const auto ask = closeConnectionKeepingAsk(number)) appState.handlePeerDisconnect(ask->first, ask->second);
}

// Takes the connection out of the map first, so callbacks triggered during the teardown no longer
// find it. A second call for the same number finds neither connection nor context and returns
// nothing.
std::optional<std::pair<std::string, std::string>> HookServer::closeConnectionKeepingAsk(std::uint64_t number) {
    std::unique_ptr<HookConnection> connection;
    if (auto found = connections.find(number); found != connections.end()) {
        connection = std::move(found->second);
        connections.erase(found);
    }
    bool wasReplying = false;
    if (connection) {
        stopReading(*connection);
        wasReplying = connection->phase == HookConnection::Phase::replying;
        // Removed explicitly because epoll follows the open socket, not the descriptor number: a
        // duplicate held elsewhere would keep the entry alive after the close.
        if (connection->watchedForHangUp) ::epoll_ctl(hangUpWatch, EPOLL_CTL_DEL, connection->socket, nullptr);
        // This may run inside a notifier's own signal: the notifiers are freed later.
        for (std::unique_ptr<QSocketNotifier>* notifier : {&connection->readable, &connection->writable}) {
            if (!*notifier) continue;
            (*notifier)->setEnabled(false);
            retire(std::move(*notifier));
        }
        ::close(connection->socket);
        connection->socket = -1;
    }

    std::shared_ptr<ConnectionContext> context;
    if (auto found = connectionContexts.find(number); found != connectionContexts.end()) {
        context = found->second;
        connectionContexts.erase(found);
    }
    if (context && context->reaper) {
        context->reaper->stop();
        retire(std::move(context->reaper));
    }

    const std::string promptId = HookConnection::promptId(number);
    // Completions run only after the socket is closed and the maps are updated. The phase decides,
    // not the byte count, so a reply cut short by a write error is reported as well.
    if (wasReplying) tellReplyWritten(promptId);
    if (context && !context->responded) return std::make_pair(context->sessionId, promptId);
    return std::nullopt;
}

void HookServer::tellReplyWritten(const std::string& promptId) {
    for (const QuitReplyLedger::Completion& completion : replyLedger.replyWritten(promptId)) {
        // Calling an empty std::function throws, so completions without a target are passed over.
        if (completion) completion();
    }
}

// Only the first object of a batch queues the clearing call. If three are retired in one turn, the
// first brings the size to 1 and schedules it, and the other two are freed by the same call. If
// the server is destroyed first, Qt drops the queued call and the destructor clears the list.
void HookServer::retire(std::unique_ptr<QObject> object) {
    if (!object) return;
    retired.push_back(std::move(object));
    if (retired.size() == 1) {
        QMetaObject::invokeMethod(this, [this] { retired.clear(); }, Qt::QueuedConnection);
    }
}

// The pointer is valid only until the connection closes, so look it up again after any call that
// may close it.
HookConnection* HookServer::findConnection(std::uint64_t number) {
    auto found = connections.find(number);
    return found == connections.end() ? nullptr : found->second.get();
}

} // namespace torvel
