#pragma once

#include "TorvelCore/Process/CommandResult.h"

#include <sys/types.h>

#include <memory>
#include <string>

namespace torvel::testing {

// A real OpenSSH server on 127.0.0.1 for the remote-host tests: its own configuration, host key
// and authorized key, and a throwaway login user whose home is a temporary folder. Everything
// it made is removed again when it goes.
class OpenSSHServer {
public:
    // None with the reason in `skipReason` when this machine cannot run one (not root, no sshd).
    static std::unique_ptr<OpenSSHServer> start(std::string& skipReason);
    ~OpenSSHServer();

    int port = 0;
    std::string user;
    uid_t uid = 0;
    std::string home;          // the user's home on the "remote" side
    std::string identityFile;  // the private key that logs in as `user`
    // A folder holding an "ssh" that runs the real client with this server's known host key;
    // put it first on PATH.
    std::string clientBinFolder;

    // Runs a command as `user` over ssh and waits for it.
    CommandResult run(const std::string& command, double timeLimit = 20) const;

private:
    OpenSSHServer() = default;
    std::string folder;
    pid_t serverPid = -1;
    bool userCreated = false;
};

} // namespace torvel::testing
