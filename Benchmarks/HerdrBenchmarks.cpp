// herdr's request exchange and event stream over real Unix sockets, and the Codex pane proof
// over a full roster. Targets: one exchange under 2 ms; 20 cards over 50 rows under 1 ms; 10,000
// status lines of 200 bytes delivered in under 50 ms.
#include "TorvelCore/Codex/CodexPaneProof.h"
#include "TorvelCore/Herdr/HerdrSubscriptionConnection.h"
#include "TorvelCore/Jump/HerdrSocketTransport.h"

#include <benchmark/benchmark.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace torvel;

// A listener that answers every connection with `reply` after its first line, then either closes
// or, with `hold`, keeps the connection until the benchmark ends.
class LineListener {
public:
    // Listens before the thread starts, so a client may connect as soon as the constructor
    // returns. The path is 37 bytes, well inside sun_path, and the zeroed address supplies the
    // terminator that memcpy leaves out.
    LineListener(std::string reply, bool hold) : reply(std::move(reply)), hold(hold) {
        char pattern[] = "/tmp/torvel-bench-herdr-XXXXXX";
        folder = ::mkdtemp(pattern);
        path = folder + "/h.sock";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listening, 64);
        thread = std::thread([this] { serve(); });
    }
    // The join comes first: the serving thread uses held and the listening socket until it ends,
    // and no lock guards them. The socket file must go before rmdir, which removes only empty
    // folders.
    ~LineListener() {
        stopping = true;
        thread.join();
        ::close(listening);
        for (const int connection : held) ::close(connection);
        ::unlink(path.c_str());
        ::rmdir(folder.c_str());
    }

    std::string path;

private:
    void serve() {
        while (!stopping) {
            pollfd waiting{listening, POLLIN, 0};
            // The 20 ms limit lets the loop notice stopping when nobody connects; a plain blocking
            // accept would hang the destructor's join.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            char buffer[4096];
            std::string request;
            while (request.find('\n') == std::string::npos) {
                const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
                if (count <= 0) break;
                request.append(buffer, static_cast<std::size_t>(count));
            }
            std::size_t sent = 0;
            while (sent < reply.size()) {
                // A large burst goes out in pieces as the client reads, so each send goes on from
                // sent. MSG_NOSIGNAL turns a client that has gone away into a failed send instead
                // of a SIGPIPE, which would end the process.
                const ssize_t count = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (count <= 0) break;
                sent += static_cast<std::size_t>(count);
            }
            if (hold) held.push_back(connection);
            else ::close(connection);
        }
    }

    std::string folder;
    std::string reply;
    bool hold;
    int listening = -1;
    std::atomic<bool> stopping = false;
    std::vector<int> held;
    std::thread thread;
};

void BM_HerdrExchange(benchmark::State& state) {
    // With hold false the connection closes after one reply, so each send needs a new one. The
    // newline sits in an ordinary literal because a raw one would hold a backslash and an n.
    LineListener listener(R"({"id":"","result":{"type":"pong","protocol":17}})" "\n", false);
    const HerdrSocketTransport transport = *HerdrSocketTransport::make(listener.path, {}, 2);
    const JSON request{{"id", "A"}, {"method", "ping"}, {"params", JSON::object()}};
    for (auto _ : state) benchmark::DoNotOptimize(transport.send(request));
}
BENCHMARK(BM_HerdrExchange)->Unit(benchmark::kMicrosecond);

void BM_CodexProvenCandidates(benchmark::State& state) {
    std::vector<CodexPaneSeat::Card> cards;
    std::vector<HerdrUnjoinableOccupant> rows;
    for (int index = 0; index < 50; ++index) {
        // Two rows share each folder, so the folder alone does not settle a match. Card 3 has rows
        // 3 and 28 in /work/project-3, and of those just row 3 carries Task 3, between a leading
        // character and a suffix that the card's title lacks.
        const std::string folder = "/work/project-" + std::to_string(index % 25);
        rows.push_back({"p" + std::to_string(index), folder, "\u280B Task " + std::to_string(index) + " | project", "codex"});
    }
    for (int index = 0; index < 20; ++index) {
        cards.emplace_back("card-" + std::to_string(index), "/work/project-" + std::to_string(index),
                           "Task " + std::to_string(index));
    }
    for (auto _ : state) benchmark::DoNotOptimize(CodexPaneProof::provenCandidates(cards, rows, {}, {}));
}
BENCHMARK(BM_CodexProvenCandidates)->Unit(benchmark::kMicrosecond);

void BM_HerdrSubscriptionLines(benchmark::State& state) {
    std::string line = R"({"event":"pane.agent_status_changed","data":{"pane_id":"p1","agent_status":"working","pad":")";
    // Pads to exactly 200 bytes: 92 so far, 104 of x and 4 to close. The part before the padding
    // must stay within 196 bytes, or the unsigned subtraction wraps to a huge length.
    line += std::string(200 - line.size() - 4, 'x') + "\"}}\n";
    std::string burst;
    for (int index = 0; index < 10000; ++index) burst += line;
    LineListener listener(burst, true);
    for (auto _ : state) {
        std::atomic<int> delivered = 0;
        // Declared after delivered so that it is released first, since its handler refers to that
        // counter. Connecting is part of the time measured.
        const auto connection = HerdrSubscriptionConnection::make(listener.path, 2);
        connection->start(JSON::object(), [&delivered](const JSON&) { ++delivered; }, [](auto) {});
        while (delivered < 10000) std::this_thread::yield();
    }
}
BENCHMARK(BM_HerdrSubscriptionLines)->Unit(benchmark::kMillisecond);

} // namespace
