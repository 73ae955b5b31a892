#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace torvel {

// What herdr's "ping" reports of the server.
struct HerdrServerInfo {
    std::string version;
    std::int64_t protocolVersion = 0;
    std::map<std::string, bool> capabilities;

    // A server that does not say otherwise runs as a detached daemon.
    bool detachedServerDaemon() const {
        const auto found = capabilities.find("detached_server_daemon");
        return found == capabilities.end() || found->second;
    }
    bool isSupported() const;

    bool operator==(const HerdrServerInfo&) const = default;
};

} // namespace torvel
