/*
 * Listens on a Unix socket with one accepting thread and one further thread per connection, which
 * reads a line, records it, asks the responder for steps and plays them in order. One mutex guards
 * the recorded lines, the held connections and the list of threads; a condition variable wakes the
 * threads that are holding. The responder runs on the connection threads without that mutex, so it
 * may run for several connections at once and may itself call the public methods that lock.
 */
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace torvel::testing {

// A stand-in herdr daemon on a Unix socket: every connection reads its first request line, keeps
// it, and plays the script its responder gives for that line. A held connection stays open for
// `broadcast` (events) until `closeHeld` or the server goes.
class HerdrLineServer {
public:
    // One action of a script; bytes matters only for a write and delay only for a pause.
    struct Step {
        enum class Kind { write, pause, close, hold };
        Kind kind = Kind::write;
        std::string bytes;
        std::chrono::milliseconds delay{0};
    };
    using Script = std::vector<Step>;
    using Responder = std::function<Script(const std::string& requestLine)>;

    static Step write(std::string bytes) { return Step{Step::Kind::write, std::move(bytes), {}}; }
    // The line and its line feed.
    static Step line(const std::string& text) { return write(text + "\n"); }
    static Step pause(std::chrono::milliseconds delay) { return Step{Step::Kind::pause, {}, delay}; }
    static Step closeNow() { return Step{Step::Kind::close, {}, {}}; }
    // Ends the script as closing does: steps listed after it are not played.
    static Step hold() { return Step{Step::Kind::hold, {}, {}}; }

    HerdrLineServer(std::string path, Responder responder) : socketPath(std::move(path)), responder(std::move(responder)) {
        ::unlink(socketPath.c_str());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // At most one byte less than the field is copied, so the zeroed last byte still ends the
        // path.
        std::memcpy(address.sun_path, socketPath.data(), std::min(socketPath.size(), sizeof address.sun_path - 1));
        listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listening, 16) != 0) {
            ::close(listening);
            // Marks the failure for isListening; no thread is started, and the destructor then
            // skips the join and the close.
            listening = -1;
            return;
        }
        // Started in the body, when the members declared after the thread, such as the mutex, are
        // already built.
        acceptor = std::thread([this] { acceptLoop(); });
    }
    ~HerdrLineServer() {
        // Set before closeHeld takes the mutex, so a holding thread either sees the flag when it
        // checks or is already waiting when the wake-up comes.
        stopping = true;
        closeHeld();
        // Once the accepting thread has ended, no further connection thread can be added to the
        // list taken below.
        if (acceptor.joinable()) acceptor.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard guard(lock);
            // Taken out under the mutex but joined without it, because the connection threads need
            // the mutex to finish. A thread in a pause delays the join until its sleep is over.
            workers.swap(connections);
        }
        for (std::thread& worker : workers) worker.join();
        if (listening >= 0) ::close(listening);
        ::unlink(socketPath.c_str());
    }

    bool isListening() const { return listening >= 0; }
    const std::string& path() const { return socketPath; }

    std::vector<std::string> requests() {
        std::lock_guard guard(lock);
        return received;
    }
    // Tests can wait for this to rise before a broadcast. A client that hangs up is still counted
    // until closeHeld.
    std::size_t heldCount() {
        std::lock_guard guard(lock);
        return held.size();
    }
    // Writes to every held connection.
    void broadcast(const std::string& bytes) {
        std::lock_guard guard(lock);
        for (const int descriptor : held) (void)::send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    void closeHeld() {
        std::lock_guard guard(lock);
        // Only shuts the socket down, which the client sees as the end; the descriptor is closed
        // by the thread that serves it, after it has left the list.
        for (const int descriptor : held) ::shutdown(descriptor, SHUT_RDWR);
        held.clear();
        released.notify_all();
    }

private:
    void acceptLoop() {
        while (!stopping) {
            pollfd waiting{listening, POLLIN, 0};
            // The 20 ms limit lets the loop notice stopping even when no client connects.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            std::lock_guard guard(lock);
            connections.emplace_back([this, connection] { serve(connection); });
        }
    }

    void serve(int connection) {
        std::string request;
        char buffer[4096];
        while (request.find('\n') == std::string::npos) {
            pollfd waiting{connection, POLLIN, 0};
            // Each wait for more bytes lasts up to 2 seconds. On a timeout or hang-up the loop
            // ends, and whatever arrived, perhaps nothing, is still recorded and given to the
            // responder.
            if (::poll(&waiting, 1, 2000) <= 0) break;
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0) break;
            request.append(buffer, static_cast<std::size_t>(count));
        }
        const std::string firstLine = request.substr(0, request.find('\n'));
        {
            std::lock_guard guard(lock);
            // Recorded before the responder is asked, so a test that has seen a reply also finds
            // its request in the list.
            received.push_back(firstLine);
        }
        for (const Step& step : responder(firstLine)) {
            if (stopping) break;
            switch (step.kind) {
            case Step::Kind::write: sendAll(connection, step.bytes); break;
            case Step::Kind::pause: std::this_thread::sleep_for(step.delay); break;
            case Step::Kind::close: ::close(connection); return;
            case Step::Kind::hold: {
                std::unique_lock guard(lock);
                held.push_back(connection);
                // The wait gives up the mutex in the same step, so a connection that is counted as
                // held can already be reached by broadcast.
                released.wait(guard, [&] { return stopping || std::find(held.begin(), held.end(), connection) == held.end(); });
                guard.unlock();
                ::close(connection);
                return;
            }
            }
        }
        ::close(connection);
    }

    static void sendAll(int connection, const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // A send may take only part: if 4 of 10 bytes go, the next starts at offset 4. An
            // interrupted call is repeated, while another error drops the rest quietly and the
            // script goes on.
            const ssize_t count = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count > 0) sent += static_cast<std::size_t>(count);
            else if (count < 0 && errno == EINTR) continue;
            else return;
        }
    }

    std::string socketPath;
    Responder responder;
    int listening = -1;
    std::atomic<bool> stopping = false;
    std::thread acceptor;
    std::mutex lock;
    std::condition_variable released;
    std::vector<std::thread> connections;
    std::vector<int> held;
    std::vector<std::string> received;
};

} // namespace torvel::testing
