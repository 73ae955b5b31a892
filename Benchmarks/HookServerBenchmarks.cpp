// Plain events through the app's hook server on a real socket: the server on the benchmark's
// main thread turning its event loop, concurrent clients on threads of their own, each doing
// whole exchanges (connect, request, half-close, reply) one after another.
#include "Torvel/HookServer/HookServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace torvel;

// Has no newline at the end: exchange() marks the end of the request by closing its sending side.
// The \n in stdout reaches the server as a JSON escape, since a raw literal leaves it alone.
const std::string plainEventPayload =
    R"({"session_id":"3f2b9c1e-5a7d-4e21-9b0c-8d6f1a2e4c77",)"
    R"("transcript_path":"/home/dev/.claude/projects/-home-dev-app/3f2b9c1e-5a7d-4e21-9b0c-8d6f1a2e4c77.jsonl",)"
    R"("cwd":"/home/dev/app","permission_mode":"default","hook_event_name":"PostToolUse","tool_name":"Bash",)"
    R"("tool_input":{"command":"ls -la Sources","description":"List the sources"},)"
    R"("tool_response":{"stdout":"total 8\ndrwxr-xr-x 2 dev dev 4096 .\n","stderr":"","interrupted":false},)"
    R"("tool_use_id":"toolu_01HkYb7XvQm2Jz9Lr4TnWc8P","_source":"claude","_ppid":4242})";

// The hook server needs a Qt application for its event loop; the benchmark's main has none.
void ensureApplication() {
    // Qt refers to argc and argv for the application's whole life, so they are static. The static
    // pointer makes the setup run once, although the library calls the benchmark for each argument
    // and again to settle the iteration count.
    static int argc = 1;
    static char name[] = "TorvelBenchmarks";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)application;
}

// A store that only counts what reaches it.
class CountingIntake final : public HookIntake {
public:
    // A plain counter without a lock, so handleEvent must run on the thread that reads it at the
    // end.
    std::size_t events = 0;
    std::vector<DiagnosticHookEvent> ring;

    void handleEvent(const HookEvent&) override { ++events; }
    // This handler and the two for questions answer at once, so a client is not left waiting, but
    // they do not count: a payload routed here would still fail the final check on events.
    void handlePermissionRequest(const HookEvent&, const std::string&, ReplySlot slot) override { slot.send("{}"); }
    void handleQuestion(const HookEvent&, const std::string&, ReplySlot slot) override { slot.send("{}"); }
    void handleAskUserQuestion(const HookEvent&, const std::string&, ReplySlot slot) override { slot.send("{}"); }
    bool alwaysAllowedForSession(const HookEvent&) override { return false; }
    std::string peerDisconnectSessionId(const HookEvent& event) override { return event.sessionId.value_or("default"); }
    void handlePeerDisconnect(const std::string&, const std::string&) override {}
    std::vector<DiagnosticHookEvent>& recentHookEvents() override { return ring; }
    std::set<std::string> sessionKeys() const override { return {}; }
    std::optional<std::string> findSessionId(const std::optional<std::string>&, std::int64_t,
                                             const std::optional<std::string>&, bool) override {
        return std::nullopt;
    }
    std::optional<std::string> findSessionIdForProvider(const std::string&) override { return std::nullopt; }
    std::optional<CodexRolloutMeta> codexRolloutMeta(const std::string&) override { return std::nullopt; }
    bool isManagedCodexDaemon(std::int32_t) override { return false; }
    void noteCodexHookTraffic(const std::string&) override {}
};

// Returns nothing if no connection was made, otherwise whatever arrived, which may be empty or cut
// short. The caller compares it with the whole expected reply, so these cases count as unanswered.
std::optional<std::string> exchange(const std::string& path, const std::string& request) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return std::nullopt;
    }
    std::size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t count = ::send(socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (count <= 0 && errno != EINTR) break;
        if (count > 0) sent += static_cast<std::size_t>(count);
    }
    ::shutdown(socket, SHUT_WR);
    std::string reply;
    char buffer[256];
    // The half-close above ends the request but leaves this direction open. Reading goes on until
    // the server closes, which marks the end of the reply without a length; an interrupted read is
    // tried again.
    for (;;) {
        const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
        if (count > 0) reply.append(buffer, static_cast<std::size_t>(count));
        else if (count < 0 && errno == EINTR) continue;
        else break;
    }
    ::close(socket);
    return reply;
}

void HookServerPlainEvents(benchmark::State& state) {
    ensureApplication();
    std::string pattern = "/tmp/torvel-bench-hook-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = pattern;
    const std::string socketPath = folder + "/hook.sock";
    const char* previousPath = std::getenv("TORVEL_SOCKET_PATH");
    // Copied at once, because setenv may invalidate the pointer from getenv. An empty optional
    // records that the variable was unset, so the end removes it instead of setting it to an empty
    // string.
    const std::optional<std::string> savedPath = previousPath ? std::optional<std::string>(previousPath) : std::nullopt;
    ::setenv("TORVEL_SOCKET_PATH", socketPath.c_str(), 1);

    const int clients = static_cast<int>(state.range(0));
    constexpr int eventsPerClient = 200;
    std::size_t answered = 0;
    std::size_t expected = 0;
    {
        // Declared before the server that is built on it, so it is destroyed after it. The block
        // ends both before the variable is restored and the folder removed.
        CountingIntake intake;
        HookServer server(intake, [] { return std::vector<RemoteHost>(); });
        server.start();
        if (!server.isListening()) state.SkipWithError("the hook server did not listen");

        for (auto _ : state) {
            if (!server.isListening()) break;
            QEventLoop loop;
            std::atomic<int> running{clients};
            std::atomic<std::size_t> replies{0};
            std::vector<std::thread> threads;
            for (int client = 0; client < clients; ++client) {
                threads.emplace_back([&] {
                    for (int event = 0; event < eventsPerClient; ++event) {
                        if (exchange(socketPath, plainEventPayload) == "{}") ++replies;
                    }
                    // The last client to finish ends the loop. The call is queued because loop
                    // belongs to another thread, and a queued quit waits for exec even if the
                    // clients finish before it starts.
                    if (--running == 0) QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
                });
            }
            // Must come before the joins: the server answers from this thread's event loop, so
            // joining first would leave the clients waiting for replies that could not be sent.
            loop.exec();
            for (std::thread& thread : threads) thread.join();
            answered += replies;
            expected += static_cast<std::size_t>(clients) * eventsPerClient;
        }
        server.stop();
        // Checks both ends over the whole run: intake counts the events the server passed on,
        // answered the {} replies the clients read. With 8 clients each iteration adds 8 * 200 =
        // 1,600 to both.
        if (intake.events != expected || answered != expected) state.SkipWithError("events were lost");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(expected));
    state.counters["events"] = static_cast<double>(expected);

    if (savedPath) ::setenv("TORVEL_SOCKET_PATH", savedPath->c_str(), 1);
    else ::unsetenv("TORVEL_SOCKET_PATH");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
// The argument is the number of clients. Real time is measured because the main thread's CPU time
// would leave out the client threads and the waiting.
BENCHMARK(HookServerPlainEvents)->Arg(1)->Arg(8)->Arg(32)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
