#pragma once

#include "TorvelCore/Support/JSON.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The small JSON file the desktop app keeps beside a local Cowork session: its title, the folders
// the user chose for the task and the model, each as written.
struct CoworkSessionSidecar {
    static constexpr std::size_t maxBytes = 1'048'576;

    std::optional<std::string> title;
    std::optional<std::vector<std::string>> userSelectedFolders;
    std::optional<std::string> model;

    // The sidecar at `path`: none unless it is a regular file itself (a link is not followed) of at
    // most `maxBytes` bytes, told from its attributes before any byte is read, holding one object
    // whose known members have their types.
    static std::optional<CoworkSessionSidecar> read(const std::string& path);
    // A missing or null member leaves its field absent; one of another type fails the whole value.
    static std::optional<CoworkSessionSidecar> fromJSON(const JSON& json);

    bool operator==(const CoworkSessionSidecar&) const = default;
};

} // namespace torvel
