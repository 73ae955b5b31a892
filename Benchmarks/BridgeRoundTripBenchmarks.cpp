// Whole-process cost of one hook event: the built bridge against an in-process listener that
// answers "{}" at once, beside a minimal C client doing only the socket exchange, and the bridge
// with nobody listening. Each iteration spawns a process, so the figures are wall-clock times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A plain event as Claude Code sends it after a tool ran.
const char* const payload =
    R"({"session_id":"3f2b9c1e-5a7d-4e21-9b0c-8d6f1a2e4c77",)"
    R"("transcript_path":"/home/dev/.claude/projects/-home-dev-app/3f2b9c1e-5a7d-4e21-9b0c-8d6f1a2e4c77.jsonl",)"
    R"("cwd":"/home/dev/app","permission_mode":"default","hook_event_name":"PostToolUse","tool_name":"Bash",)"
    R"("tool_input":{"command":"ls -la Sources","description":"List the sources"},)"
    R"("tool_response":{"stdout":"total 8\ndrwxr-xr-x 2 dev dev 4096 .\n","stderr":"","interrupted":false},)"
    R"("tool_use_id":"toolu_01HkYb7XvQm2Jz9Lr4TnWc8P"})";

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
    return address;
}

// A folder of its own under /tmp for the socket and the bridge's home.
class Scratch {
public:
    Scratch() {
        std::string pattern = "/tmp/torvel-bench-XXXXXX";
        if (::mkdtemp(pattern.data())) folder = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string file(const char* name) const { return folder + "/" + name; }
    // A copy of a built program, run from here: the app installs the bridge by copying it into
    // ~/.torvel, and a program straight out of the linker starts measurably slower than a copy.
    std::string installed(const char* program) const {
        const std::string copy = folder + "/" + std::filesystem::path(program).filename().string();
        std::error_code ignored;
        std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing, ignored);
        return copy;
    }
    std::string folder;
};

// Answers "{}" to every request as soon as the client has half-closed.
class InstantListener {
public:
    explicit InstantListener(const std::string& path) {
        const sockaddr_un address = addressOf(path);
        socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket, 64) != 0) {
            ::close(socket);
            socket = -1;
            return;
        }
        thread = std::thread([this] { serve(); });
    }
    ~InstantListener() {
        stopping = true;
        if (thread.joinable()) thread.join();
        if (socket >= 0) ::close(socket);
    }
    bool isListening() const { return socket >= 0; }
    long answered() const { return count.load(); }

private:
    void serve() {
        char buffer[65536];
        while (!stopping) {
            pollfd waiting{socket, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const int connection = ::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            while (::recv(connection, buffer, sizeof buffer, 0) > 0) {
            }
            ++count;   // before the reply, so a client that has read it is counted
            ::send(connection, "{}", 2, MSG_NOSIGNAL);
            ::close(connection);
        }
    }

    int socket = -1;
    std::atomic<bool> stopping = false;
    std::atomic<long> count = 0;
    std::thread thread;
};

struct Spawned {
    bool ok = false;
    double childCPUSeconds = 0;
};

// Runs one process to its end with `input` on its standard input and its output discarded.
Spawned runProcess(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
                   const char* input) {
    std::vector<std::string> argumentText = arguments;
    std::vector<char*> argv;
    for (std::string& argument : argumentText) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environmentText;
    for (const auto& [name, value] : environment) environmentText.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : environmentText) envp.push_back(entry.data());
    envp.push_back(nullptr);

    // The payload fits the pipe's buffer, so it is written before the child starts.
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
    const std::size_t length = std::strlen(input);
    if (::write(pipeEnds[1], input, length) != static_cast<ssize_t>(length)) return {};
    ::close(pipeEnds[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    Spawned result;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.childCPUSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return result;
}

std::map<std::string, std::string> bridgeEnvironment(const Scratch& scratch, const std::string& socketPath) {
    return {{"HOME", scratch.folder},
            {"XDG_CONFIG_HOME", scratch.file("config")},
            {"TORVEL_SOCKET_PATH", socketPath},
            {"PATH", "/usr/bin:/bin"}};
}

// Runs `arguments` once per iteration and reports the child's own CPU time beside the wall time.
void measure(benchmark::State& state, const std::vector<std::string>& arguments,
             const std::map<std::string, std::string>& environment) {
    double cpu = 0;
    for (auto _ : state) {
        const Spawned run = runProcess(arguments, environment, payload);
        if (!run.ok) {
            state.SkipWithError("the process did not exit with status 0");
            return;
        }
        cpu += run.childCPUSeconds;
    }
    state.counters["childCPU_us"] =
        benchmark::Counter(cpu * 1e6 / static_cast<double>(state.iterations()), benchmark::Counter::kDefaults);
}

void bridgeRoundTrip(benchmark::State& state) {
    const Scratch scratch;
    InstantListener listener(scratch.file("hook.sock"));
    if (!listener.isListening()) {
        state.SkipWithError("no listener");
        return;
    }
    measure(state, {scratch.installed(TORVEL_BRIDGE_BINARY), "--source", "claude", "--event", "PostToolUse"},
            bridgeEnvironment(scratch, scratch.file("hook.sock")));
    if (listener.answered() < static_cast<long>(state.iterations())) state.SkipWithError("requests went missing");
}

void minimalClientRoundTrip(benchmark::State& state) {
    const Scratch scratch;
    InstantListener listener(scratch.file("hook.sock"));
    if (!listener.isListening()) {
        state.SkipWithError("no listener");
        return;
    }
    measure(state, {scratch.installed(TORVEL_MINIMAL_CLIENT_BINARY), scratch.file("hook.sock"), payload},
            bridgeEnvironment(scratch, scratch.file("hook.sock")));
    if (listener.answered() < static_cast<long>(state.iterations())) state.SkipWithError("requests went missing");
}

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The bridge and the minimal client in turn within each iteration, so that both see the same
// machine load; the counters give their medians and the bridge's multiple of the client.
void bridgeBesideMinimalClientRoundTrip(benchmark::State& state) {
    const Scratch scratch;
    InstantListener listener(scratch.file("hook.sock"));
    if (!listener.isListening()) {
        state.SkipWithError("no listener");
        return;
    }
    const auto environment = bridgeEnvironment(scratch, scratch.file("hook.sock"));
    const std::vector<std::string> bridge = {scratch.installed(TORVEL_BRIDGE_BINARY), "--source", "claude", "--event",
                                             "PostToolUse"};
    const std::vector<std::string> minimal = {scratch.installed(TORVEL_MINIMAL_CLIENT_BINARY),
                                              scratch.file("hook.sock"), payload};
    std::vector<double> bridgeTimes;
    std::vector<double> minimalTimes;
    const auto timed = [&](const std::vector<std::string>& arguments, std::vector<double>& into) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = runProcess(arguments, environment, payload).ok;
        into.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        return ok;
    };
    for (auto _ : state) {
        // Alternate which goes first, so neither always runs right after the other.
        const bool bridgeFirst = bridgeTimes.size() % 2 == 0;
        const bool ok = bridgeFirst ? timed(bridge, bridgeTimes) && timed(minimal, minimalTimes)
                                    : timed(minimal, minimalTimes) && timed(bridge, bridgeTimes);
        if (!ok) {
            state.SkipWithError("a process did not exit with status 0");
            return;
        }
    }
    if (listener.answered() < 2 * static_cast<long>(state.iterations())) state.SkipWithError("requests went missing");
    const double bridgeMedian = medianOf(bridgeTimes);
    const double minimalMedian = medianOf(minimalTimes);
    state.counters["bridge_us"] = bridgeMedian;
    state.counters["minimal_us"] = minimalMedian;
    state.counters["ratio"] = minimalMedian > 0 ? bridgeMedian / minimalMedian : 0;
}

// A socket file left behind by an app that is gone: the bridge reads, folds and captures, then
// fails to connect.
void bridgeWithoutListener(benchmark::State& state) {
    const Scratch scratch;
    const std::string path = scratch.file("stale.sock");
    const sockaddr_un address = addressOf(path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(socket);
    measure(state, {scratch.installed(TORVEL_BRIDGE_BINARY), "--source", "claude", "--event", "PostToolUse"},
            bridgeEnvironment(scratch, path));
}

// No app at all: the bridge stops at the socket path check.
void bridgeWithoutSocketFile(benchmark::State& state) {
    const Scratch scratch;
    measure(state, {scratch.installed(TORVEL_BRIDGE_BINARY), "--source", "claude", "--event", "PostToolUse"},
            bridgeEnvironment(scratch, scratch.file("missing.sock")));
}

// The bridge told to skip: it starts, reads its environment and ends. What the two runs above
// take beyond this is the hook path's own work; set beside a bare process it shows what loading
// the static bridge costs against loading a small program and libc.so.
void bridgeSkipped(benchmark::State& state) {
    const Scratch scratch;
    std::map<std::string, std::string> environment = bridgeEnvironment(scratch, scratch.file("hook.sock"));
    environment.emplace("TORVEL_SKIP", "1");
    measure(state, {scratch.installed(TORVEL_BRIDGE_BINARY), "--source", "claude", "--event", "PostToolUse"},
            environment);
}

// Starting and ending a process that does nothing, linked against libc.so as the minimal client is.
void bareProcess(benchmark::State& state) {
    const Scratch scratch;
    measure(state, {scratch.installed(TORVEL_MINIMAL_CLIENT_BINARY)}, bridgeEnvironment(scratch, scratch.file("hook.sock")));
}

constexpr int repetitions = 10;

// Read the medians: process start-up on a busy machine has a long tail that drags the means.
void configure(benchmark::internal::Benchmark* run) {
    run->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(repetitions)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(bridgeRoundTrip)->Apply(configure);
BENCHMARK(minimalClientRoundTrip)->Apply(configure);
BENCHMARK(bridgeBesideMinimalClientRoundTrip)->Apply(configure);
BENCHMARK(bridgeWithoutListener)->Apply(configure);
BENCHMARK(bridgeWithoutSocketFile)->Apply(configure);
BENCHMARK(bridgeSkipped)->Apply(configure);
BENCHMARK(bareProcess)->Apply(configure);
