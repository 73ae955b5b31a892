#pragma once

#include "Torvel/Remote/RemoteHost.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace torvel {

class ChildProcess;

// One long-lived ssh child with a reverse stream-local forward from a socket on the remote host
// to a local socket. It starts, stops and reports its state; reconnection is its owner's.
// Main thread only; virtual so that the owner can be tested with a scripted forwarder.
class SSHForwarder {
public:
    struct Status {
        enum class Kind { disconnected, connecting, connected, failed };
        Kind kind = Kind::disconnected;
        std::string message;  // only for `failed`

        static Status disconnected() { return {Kind::disconnected, {}}; }
        static Status connecting() { return {Kind::connecting, {}}; }
        static Status connected() { return {Kind::connected, {}}; }
        static Status failed(std::string message) { return {Kind::failed, std::move(message)}; }

        bool operator==(const Status&) const = default;
    };

    SSHForwarder();
    virtual ~SSHForwarder();
    SSHForwarder(const SSHForwarder&) = delete;
    SSHForwarder& operator=(const SSHForwarder&) = delete;

    // Stops whatever runs, then starts anew; returns at once.
    virtual void connect(const RemoteHost& host, const std::string& localSocketPath,
                         const std::string& remoteSocketPath);
    // Stops reading the tunnel's standard error, reports `disconnected`, terminates the tunnel.
    virtual void disconnect();

    const Status& status() const { return currentStatus; }
    // Called on the main thread, synchronously, on every change of the status.
    std::function<void(const Status&)> onStatusChange;

    static std::vector<std::string> cleanupArguments(const RemoteHost& host, const std::string& remoteSocketPath);
    static std::vector<std::string> buildArguments(const RemoteHost& host, const std::string& localSocketPath,
                                                   const std::string& remoteSocketPath);
    static std::map<std::string, std::string> buildEnvironment(const RemoteHost& host);

protected:
    // Calls `onStatusChange` when the value changes.
    void setStatus(Status status);

private:
    // Runs the cleanup command and waits for it; blocks its caller.
    static void runCleanup(const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment);
    void startTunnel(const RemoteHost& host, const std::string& localSocketPath, const std::string& remoteSocketPath,
                     std::uint64_t startGeneration);

    Status currentStatus;
    // Counts the starts; a deferred step of an older start finds it changed and does nothing.
    std::uint64_t generation = 0;
    std::shared_ptr<ChildProcess> process;  // the running tunnel; released (and so ended) with the forwarder
    // Deferred steps hold this weakly, so a released forwarder makes them do nothing.
    std::shared_ptr<SSHForwarder*> self;
};

} // namespace torvel
