#pragma once

#include "TorvelCore/Support/JSON.h"

#include <compare>
#include <optional>
#include <string>

namespace torvel {

// A folder as the project identity reader saw it on one host.
struct ProjectPathIdentity {
    std::string host;     // "local", or "remote:" and the remote host's id
    std::string volume;   // identifier of the volume holding the folder
    std::string path;     // canonical absolute path

    auto operator<=>(const ProjectPathIdentity&) const = default;

    JSON toJSON() const;
    // Nothing unless "host", "volume" and "path" are all text.
    static std::optional<ProjectPathIdentity> fromJSON(const JSON& json);
};

} // namespace torvel
