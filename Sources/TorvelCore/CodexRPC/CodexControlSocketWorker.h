#pragma once

#include "TorvelCore/CodexQuestions/CodexCLIWriteOutcome.h"
#include "TorvelCore/CodexRPC/CodexControlDescriptorLifetime.h"
#include "TorvelCore/Support/Bytes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

class SerialQueue;

// Every system call on one connection to the Codex app-server control socket, on a serial queue
// of its own: it checks the socket file and the peer, connects without blocking, reads what
// arrives, writes whole messages with a clear outcome and closes the socket. It moves bytes and
// knows nothing of WebSocket or JSON. Its operations return at once; the actions and completions
// run on its queue, and work queued on it keeps it alive until the work has run.
class CodexControlSocketWorker : public std::enable_shared_from_this<CodexControlSocketWorker> {
public:
    // `sharedDirectory` is where a daemon keeps its sockets, when a symbolic link at `path` is to
    // be verified against another folder than the user's own (tests).
    static std::shared_ptr<CodexControlSocketWorker> make(std::string path,
                                                          std::optional<std::string> sharedDirectory = std::nullopt);
    ~CodexControlSocketWorker();
    CodexControlSocketWorker(const CodexControlSocketWorker&) = delete;
    CodexControlSocketWorker& operator=(const CodexControlSocketWorker&) = delete;

    // Set before `connect`. Each chunk read, in order; once, when the worker finishes.
    std::function<void(Bytes)> onBytes;
    std::function<void()> onClose;

    // True when the socket is connected, its peer is this user, and it is being read.
    void connect(std::function<void(bool)> completion);
    void write(Bytes bytes, std::function<void(CodexCLIWriteOutcome)> completion);
    void close();

private:
    class ReadSource;

    CodexControlSocketWorker(std::string path, std::optional<std::string> sharedDirectory);

    // On the queue only.
    bool connectNow();
    void readAvailable();
    CodexCLIWriteOutcome writeNow(const Bytes& bytes);
    void finish();

    std::unique_ptr<SerialQueue> queue;
    const std::string path;
    const std::optional<std::string> sharedDirectory;
    int fd = -1;
    std::unique_ptr<ReadSource> source;
    std::shared_ptr<CodexControlDescriptorLifetime> descriptorLifetime;
    bool closed = false;
};

} // namespace torvel
