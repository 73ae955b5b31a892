#pragma once

#include <set>
#include <string>

namespace torvel {

// Answers the software-update framework's questions about this user's choices.
class UpdaterDelegate {
public:
    // "beta" when the user asked for beta updates ("betaUpdates"), else none: the default channel only.
    std::set<std::string> allowedChannels() const;
};

} // namespace torvel
