#pragma once

#include "TorvelCore/Organization/Projects/ProjectPathIdentity.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string_view>

namespace torvel {

// Whether a folder's project identity was read to the end of the walk.
enum class ProjectReadState { verified, unknown };

namespace ProjectReadStates {
std::string_view rawValue(ProjectReadState state);
std::optional<ProjectReadState> fromRaw(std::string_view raw);
} // namespace ProjectReadStates

// A folder's git identity: its working-tree root and the common git folder of its repository.
// An `unknown` read carries no identity, only `isScratch`.
struct ProjectIdentityRead {
    ProjectReadState state = ProjectReadState::unknown;
    std::optional<ProjectPathIdentity> root;
    std::optional<ProjectPathIdentity> commonRepository;
    std::optional<ProjectPathIdentity> inputPath;
    bool isScratch = false;

    bool operator==(const ProjectIdentityRead&) const = default;

    // Absent identities are left out.
    JSON toJSON() const;
    // Nothing unless "state" and "isScratch" are present and every identity present decodes.
    static std::optional<ProjectIdentityRead> fromJSON(const JSON& json);
};

} // namespace torvel
