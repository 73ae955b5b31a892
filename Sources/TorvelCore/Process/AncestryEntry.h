#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// One process of a parent chain: its id, when it can be read its executable's path, and the
// controlling terminal's device number as the kernel encodes it (0 for none) when the walk read
// it, so that a terminal lookup along the chain need not read the process again. The kernel's
// command name comes with the terminal; it names an agent whose executable is a version-named
// file. The arguments are read only for script interpreters (node), whose agent is their script.
struct AncestryEntry {
    std::int32_t pid = 0;
    std::optional<std::string> executablePath;
    std::optional<std::uint32_t> terminalDevice = std::nullopt;
    std::optional<std::string> commandName = std::nullopt;
    std::optional<std::vector<std::string>> arguments = std::nullopt;

    bool operator==(const AncestryEntry&) const = default;
};

} // namespace torvel
