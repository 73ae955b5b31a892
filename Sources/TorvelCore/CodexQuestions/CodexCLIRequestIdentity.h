#pragma once

#include "TorvelCore/CodexRPC/CodexRequestID.h"
#include "TorvelCore/Support/UUID.h"

#include <functional>
#include <string>

namespace torvel {

// Which pending server request a question card stands for. Every connection attempt has its own
// `connectionID`, so a request seen again after a reconnect is another identity.
struct CodexCLIRequestIdentity {
    UUID connectionID;
    CodexRequestID requestID;
    std::string threadID;   // canonical: a lowercase UUID with hyphens
    std::string turnID;     // never empty
    std::string itemID;     // never empty

    auto operator<=>(const CodexCLIRequestIdentity&) const = default;
    bool operator==(const CodexCLIRequestIdentity&) const = default;
};

} // namespace torvel

template <>
struct std::hash<torvel::CodexCLIRequestIdentity> {
    std::size_t operator()(const torvel::CodexCLIRequestIdentity& identity) const noexcept {
        std::size_t seed = 0;
        const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); };
        for (const auto byte : identity.connectionID.bytes) mix(byte);
        mix(std::hash<torvel::CodexRequestID>{}(identity.requestID));
        mix(std::hash<std::string>{}(identity.threadID));
        mix(std::hash<std::string>{}(identity.turnID));
        mix(std::hash<std::string>{}(identity.itemID));
        return seed;
    }
};
