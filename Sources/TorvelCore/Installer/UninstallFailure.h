#pragma once

#include <string>

namespace torvel {

// One agent whose entries could not be removed, with the sentence shown to the user.
struct UninstallFailure {
    std::string cliName;
    std::string reason;

    bool operator==(const UninstallFailure&) const = default;
    auto operator<=>(const UninstallFailure&) const = default;
};

} // namespace torvel
