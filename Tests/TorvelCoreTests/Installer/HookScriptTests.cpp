/*
 * Runs the hook script with a real bash and plays the app's side of the Unix socket it talks to. A
 * listener thread waits for the event while the script runs in the foreground, so a test has to
 * call `answerOnce` before `runScript` and fetch the received text afterwards. What the script
 * prints and what reached the socket are checked separately.
 */
#include "TorvelCore/Installer/ConfigInstaller+BridgeFiles.h"
#include "TorvelCore/Text/Text.h"
#include "Support/TemporaryFolder.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <string>

namespace torvel {

namespace {

// A listener that, like the hook server, answers only once the event has been half-closed.
class HalfCloseListener {
public:
    // The socket is bound and listening when the constructor returns, so a client may connect
    // before `answerOnce` gets to accept it; the connection waits in the backlog. The path has to
    // fit into `sun_path`.
    explicit HalfCloseListener(const std::string& path) : path(path) {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 1);
    }
    ~HalfCloseListener() {
        ::close(fd);
        ::unlink(path.c_str());
    }

    // The event as received; empty when no client came within `connectWait` milliseconds or the
    // event's end never did within five seconds.
    std::future<std::string> answerOnce(std::string reply, int connectWait = 5000) {
        // The launch policy matters: a deferred task would not start until `get()`, while the
        // script is already waiting for its answer. The task uses `this`, so it must finish before
        // the listener goes; a future declared after the listener is destroyed first, and its
        // destructor waits.
        return std::async(std::launch::async, [this, reply, connectWait] {
            pollfd waiting{fd, POLLIN, 0};
            if (::poll(&waiting, 1, connectWait) <= 0) return std::string();
            const int client = ::accept(fd, nullptr, nullptr);
            std::string event;
            char buffer[4096];
            while (true) {
                // Each read gets its own deadline. A client that keeps its sending side open would
                // otherwise block the thread for good; it gets no reply, and the partial event is
                // thrown away so that it cannot pass for a whole one.
                pollfd readable{client, POLLIN, 0};
                if (::poll(&readable, 1, 5000) <= 0) {
                    event.clear();
                    break;
                }
                const ssize_t count = ::read(client, buffer, sizeof buffer);
                // A read of zero bytes means the client has shut down its sending side. The reply
                // goes out only now, so a script that waits for the answer before ending its event
                // gets none.
                if (count <= 0) {
                    (void)!::write(client, reply.data(), reply.size());
                    break;
                }
                event.append(buffer, static_cast<std::size_t>(count));
            }
            ::close(client);
            return event;
        });
    }

private:
    std::string path;
    int fd = -1;
};

// Collects standard output only and drops the exit status. If the shell cannot be started, the
// result is an empty string.
std::string run(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
        ::pclose(pipe);
    }
    return output;
}

// The script as installed, run where no bridge is, with the socket the app was told to use.
std::string runScript(const testing::TemporaryFolder& folder, const std::string& socket, const std::string& input,
                      const std::string& environment = "") {
    const std::string script = folder.write("torvel-hook.sh", ConfigInstaller::hookScript());
    // The input ends up between single quotes, so a quote inside it must be passed as `'\''`. The
    // assignments stand after the pipe and therefore apply to bash, not to `printf`.
    return run("printf '%s' '" + input + "' | HOME=" + folder.path() + " TORVEL_SOCKET_PATH=" + socket + " " + environment +
               " bash " + script);
}

} // namespace

TEST(HookScript, fallbackSendsTheWholeEventToTheSocketPathVariableAndPrintsTheAnswer) {
    testing::TemporaryFolder folder;
    const std::string socket = folder.file("hook.sock");
    HalfCloseListener listener(socket);
    std::future<std::string> received = listener.answerOnce("{\"decision\":\"allow\"}");
    // The shell turns `it'\''s` into `it's`. The double quote in `TERM_PROGRAM` checks the
    // script's own escaping: `a"b` has to arrive as `a\"b` for the event to stay valid JSON.
    const std::string output = runScript(folder, socket, "{\"hook_event_name\":\"PermissionRequest\",\"q\":\"it'\\''s\"}",
                                         "TERM_PROGRAM='a\"b'");
    EXPECT_EQ(output, "{\"decision\":\"allow\"}");
    const std::string event = received.get();
    EXPECT_TRUE(event.starts_with("{\"hook_event_name\":\"PermissionRequest\",\"q\":\"it's\",\"_term_app\":\"a\\\"b\",")) << event;
    EXPECT_TRUE(Text::contains(event, "\"_ppid\":")) << event;
}

TEST(HookScript, fallbackSendsNothingToASocketOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving the socket to another user needs root";
    testing::TemporaryFolder folder;
    const std::string socket = folder.file("hook.sock");
    HalfCloseListener listener(socket);
    // Root can connect to a socket whoever owns it, so file permissions do not explain a refusal;
    // the script itself has to look at the owner.
    ASSERT_EQ(::chown(socket.c_str(), 65534, 65534), 0);
    // No client is expected, so the wait is cut to half a second instead of the default five.
    std::future<std::string> received = listener.answerOnce("{}", 500);
    EXPECT_EQ(runScript(folder, socket, "{}"), "");
    EXPECT_EQ(received.get(), "");
}

TEST(HookScript, carriesItsVersionMarker) {
    EXPECT_TRUE(ConfigInstaller::hookScript().starts_with("#!/bin/bash\n# Torvel hook v9 \xE2\x80\x94 native bridge with shell fallback\n"));
    EXPECT_FALSE(ConfigInstaller::hookScript().ends_with("\n"));
}

} // namespace torvel
