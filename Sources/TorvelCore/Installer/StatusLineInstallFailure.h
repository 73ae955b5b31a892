#pragma once

#include <string>

namespace torvel {

// One Claude configuration folder's outcome of a status-line change that is not plain success.
struct StatusLineInstallFailure {
    enum class Kind {
        unparseable,           // the settings file is not a readable JSON object; it was left alone
        unwritable,            // the stash or the settings file could not be written
        addedEmptyStatusLine,  // not an error: the folder had no command of its own to chain
    };
    Kind kind = Kind::unparseable;
    std::string dir;

    bool operator==(const StatusLineInstallFailure&) const = default;
};

} // namespace torvel
