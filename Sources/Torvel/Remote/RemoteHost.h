#pragma once

#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// A machine reached over SSH whose agent sessions the app follows.
struct RemoteHost {
    std::string id;            // fixed at creation; remote sessions carry it
    std::string name;          // display name only
    std::string host;          // as typed; surrounding white space ignored where used
    std::string user;          // empty: ssh chooses the login name
    std::optional<int> port;
    std::string identityFile;  // blank: none
    bool autoConnect = false;
    std::string authSocket;    // blank: the app's own agent
    std::string cwdFilter;     // comma-separated path fragments; blank shows everything

    // The ssh target ("user@host" or "host"); empty marks the host unusable.
    std::string sshTarget() const;
    // False for an empty target and for one that ssh would read as an option.
    bool hasUsableSSHTarget() const;

    JSON toJSON() const;
    // None when a required key is missing or has the wrong type.
    static std::optional<RemoteHost> fromJSON(const JSON& object);

    bool operator==(const RemoteHost&) const = default;
};

} // namespace torvel
