#pragma once

#include <string>

namespace torvel {

// A user-registered agent as stored; its identity is `source`.
struct CustomCLIConfig {
    std::string name;
    std::string source;
    std::string configPath;
    std::string format;  // the storage value of a `HookFormat`
    std::string configKey;

    bool operator==(const CustomCLIConfig&) const = default;
};

} // namespace torvel
